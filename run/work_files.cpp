#include "run/work_files.h"

#include <algorithm>

#include "files/dos_error.h"
#include "files/dos_names.h"
#include "text/text_case.h"

namespace korvat {
namespace {

// The drive and directories in front of the file name, separator included.
std::string_view directory_part(std::string_view name) { return name.substr(0, file_part_start(name)); }

// The part of the stem before its first "." followed by the extension, in
// the program file's folder.
std::string stem_file_name(std::string_view program_file, std::string_view name_stem, std::string_view extension) {
    return upper_cased(std::string(directory_part(program_file)) + std::string(name_stem.substr(0, name_stem.find('.')))) +
           std::string(extension);
}

}  // namespace

work_files::work_files(file_system& files, error_trap& trap, run_state& state)
    : files_(files), trap_(trap), state_(state) {}

work_files::~work_files() {
    // Left early (Ctrl-C at a question): what was converted so far stays in
    // the work file, and the program file is untouched.
    if (writer_) writer_->flush();
    if (work_handle_) files_.close(*work_handle_);
    reader_.reset();
    if (program_handle_) files_.close(*program_handle_);
}

void work_files::fail(int number) { trap_.raise(number); }

void work_files::note_conversion_failure(int number) {
    if (conversion_failure_ == 0) conversion_failure_ = number;
    fail(number);
}

bool work_files::is_open_name(std::string_view name) const {
    std::string upper = upper_cased(name);
    return (program_handle_ && upper == upper_cased(state_.program_file)) ||
           (work_handle_ && upper == upper_cased(open_work_name_));
}

void work_files::open_program_file() {
    if (program_handle_) return fail(dos_error::file_already_open);
    // Two names that DOS takes for one: either could be meant, and the
    // stale backup of one would be the other's only original.
    if (int error = files_.check_no_case_twin(state_.program_file)) return fail(error);
    file_handle handle = -1;
    if (int error = files_.open_for_reading(state_.program_file, handle, program_disk_name_)) return fail(error);
    program_handle_ = handle;
    reader_.emplace(files_, handle);
}

void work_files::make_work_file_name() {
    state_.work_file = stem_file_name(state_.program_file, state_.name_stem, ".$$$");
}

void work_files::delete_stale_work_files() {
    state_.quiet_reports = true;
    stale_work_error_ = 0;
    for (const char* extension : {".$$$", ".BAK"}) {
        const std::string name = stem_file_name(state_.program_file, state_.name_stem, extension);
        const int error = is_open_name(name) ? dos_error::file_already_open : files_.remove(name);
        if (name == state_.work_file) stale_work_error_ = error;
        fail(error);
    }
}

void work_files::open_work_file() {
    conversion_failure_ = 0;
    work_file_made_ = false;
    if (is_open_name(state_.work_file)) return note_conversion_failure(dos_error::file_already_open);
    // A stale work file that is still there is not ours to write into.
    if (stale_work_error_ != 0 && stale_work_error_ != dos_error::file_not_found)
        return note_conversion_failure(stale_work_error_);
    file_handle handle = -1;
    if (int error = files_.open_for_writing(state_.work_file, handle)) return note_conversion_failure(error);
    work_handle_ = handle;
    work_file_made_ = true;
    open_work_name_ = state_.work_file;
    writer_.emplace(files_, handle);
}

bool work_files::program_file_ended() {
    if (!reader_) {
        fail(dos_error::bad_file_number);
        return true;
    }
    if (!reader_->ended()) return false;
    if (int error = reader_->read_error(); error != 0 && conversion_failure_ == 0) note_conversion_failure(error);
    return true;
}

bool work_files::read_program_line(std::string& line) {
    if (!reader_) {
        fail(dos_error::bad_file_number);
        return false;
    }
    int error = reader_->read_line(line);
    if (error == 0) return true;
    if (int read_error = reader_->read_error()) {
        if (conversion_failure_ == 0) note_conversion_failure(read_error);
    } else {
        fail(error);
    }
    return false;
}

std::string_view work_files::plain_program_lines() {
    // Without a writer each line must fail by itself, so none go in a run.
    if (!reader_ || !writer_) return {};
    return reader_->plain_lines();
}

void work_files::skip_program_lines(std::size_t length) { reader_->skip_plain_lines(length); }

void work_files::write_work_lines(std::string_view lines) {
    if (int error = writer_->write_lines(lines)) {
        if (conversion_failure_ == 0) note_conversion_failure(error);
    }
}

void work_files::write_work_line(std::string_view text) {
    if (!writer_) return fail(dos_error::bad_file_number);
    if (int error = writer_->write_line(text)) {
        if (conversion_failure_ == 0) note_conversion_failure(error);
    }
}

void work_files::close_files() {
    if (writer_) {
        if (int error = writer_->flush()) note_conversion_failure(error);
        if (int error = files_.sync(*work_handle_)) note_conversion_failure(error);
        writer_.reset();
    }
    if (work_handle_) {
        if (int error = files_.close(*work_handle_)) note_conversion_failure(error);
        work_handle_.reset();
    }
    // The program file stays open, and so locked, until the commit or
    // the discard is done: another run must not take it in between.
    reader_.reset();
}

void work_files::release_program_file() {
    if (!program_handle_) return;
    reader_.reset();
    fail(files_.close(*program_handle_));
    program_handle_.reset();
}

void work_files::note_out_of_memory() {
    reader_.reset();  // the line it was growing goes with it
    note_conversion_failure(dos_error::out_of_memory);
}

std::string work_files::backup_file() const { return upper_cased(state_.program_name + ".BAK"); }

std::string work_files::converted_file() const {
    return std::string(directory_part(state_.program_file)) + program_disk_name_;
}

commit_result work_files::commit_work_file() {
    commit_result result;
    result.backup_error = files_.rename(state_.program_file, backup_file());
    fail(result.backup_error);
    result.final_error = files_.rename(state_.work_file, converted_file());
    fail(result.final_error);
    fail(files_.sync_directory(state_.program_file));
    release_program_file();
    return result;
}

void work_files::discard_work_file() {
    if (work_file_made_) fail(files_.remove(state_.work_file));
    work_file_made_ = false;
    release_program_file();
}

}  // namespace korvat
