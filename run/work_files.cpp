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
    return upper_cased(std::string(directory_part(program_file)) +
                       std::string(name_stem.substr(0, name_stem.find('.')))) +
           std::string(extension);
}

}  // namespace

work_files::work_files(file_system& files, error_trap& trap, run_state& state)
    : files_(files), trap_(trap), state_(state) {}

work_files::~work_files() {
    // Left early (Ctrl-C at a question): what was converted so far stays in
    // the work file, and the program file is untouched.
    // Nothing is told of a failure here: there is no one left to tell.
    if (writer_) (void)writer_->flush();
    if (work_handle_) (void)files_.close(*work_handle_);
    reader_.reset();
    if (program_handle_) (void)files_.close(*program_handle_);
}

void work_files::record(dos_error outcome) { trap_.record(outcome); }

void work_files::note_conversion_failure(dos_error failure) {
    if (!failed(conversion_failure_)) conversion_failure_ = failure;
    record(failure);
}

bool work_files::is_open_name(std::string_view name) const {
    std::string upper = upper_cased(name);
    return (program_handle_ && upper == upper_cased(state_.program_file)) ||
           (work_handle_ && upper == upper_cased(open_work_name_));
}

void work_files::open_program_file() {
    if (program_handle_) return record(dos_error::file_already_open);
    // Two names that DOS takes for one: either could be meant, and the
    // stale backup of one would be the other's only original.
    if (const dos_error error = files_.check_no_case_twin(state_.program_file); failed(error)) return record(error);
    file_handle handle = -1;
    if (const dos_error error = files_.open_for_reading(state_.program_file, handle, program_disk_name_); failed(error))
        return record(error);
    program_handle_ = handle;
    reader_.emplace(files_, handle);
}

void work_files::make_work_file_name() {
    state_.work_file = stem_file_name(state_.program_file, state_.name_stem, ".$$$");
}

void work_files::delete_stale_work_files() {
    state_.quiet_reports = true;
    stale_work_error_ = dos_error::none;
    for (const char* extension : {".$$$", ".BAK"}) {
        const std::string name = stem_file_name(state_.program_file, state_.name_stem, extension);
        const dos_error outcome = is_open_name(name) ? dos_error::file_already_open : files_.remove(name);
        if (name == state_.work_file) stale_work_error_ = outcome;
        record(outcome);
    }
}

void work_files::open_work_file() {
    conversion_failure_ = dos_error::none;
    work_file_made_ = false;
    if (is_open_name(state_.work_file)) return note_conversion_failure(dos_error::file_already_open);
    // A stale work file that is still there is not ours to write into.
    if (failed(stale_work_error_) && stale_work_error_ != dos_error::file_not_found)
        return note_conversion_failure(stale_work_error_);
    file_handle handle = -1;
    if (const dos_error error = files_.open_for_writing(state_.work_file, handle); failed(error))
        return note_conversion_failure(error);
    work_handle_ = handle;
    work_file_made_ = true;
    open_work_name_ = state_.work_file;
    writer_.emplace(files_, handle);
}

bool work_files::program_file_ended() {
    if (!reader_) {
        record(dos_error::bad_file_number);
        return true;
    }
    if (!reader_->ended()) return false;
    if (const dos_error error = reader_->read_error(); failed(error) && !failed(conversion_failure_))
        note_conversion_failure(error);
    return true;
}

bool work_files::read_program_line(std::string& line) {
    if (!reader_) {
        record(dos_error::bad_file_number);
        return false;
    }
    const dos_error error = reader_->read_line(line);
    if (!failed(error)) return true;
    if (const dos_error read_error = reader_->read_error(); failed(read_error)) {
        if (!failed(conversion_failure_)) note_conversion_failure(read_error);
    } else {
        record(error);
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
    if (const dos_error error = writer_->write_lines(lines); failed(error)) {
        if (!failed(conversion_failure_)) note_conversion_failure(error);
    }
}

void work_files::write_work_line(std::string_view text) {
    if (!writer_) return record(dos_error::bad_file_number);
    if (const dos_error error = writer_->write_line(text); failed(error)) {
        if (!failed(conversion_failure_)) note_conversion_failure(error);
    }
}

void work_files::close_files() {
    if (writer_) {
        if (const dos_error error = writer_->flush(); failed(error)) note_conversion_failure(error);
        if (const dos_error error = files_.sync(*work_handle_); failed(error)) note_conversion_failure(error);
        writer_.reset();
    }
    if (work_handle_) {
        if (const dos_error error = files_.close(*work_handle_); failed(error)) note_conversion_failure(error);
        work_handle_.reset();
    }
    // The program file stays open, and so locked, until the commit or
    // the discard is done: another run must not take it in between.
    reader_.reset();
}

void work_files::release_program_file() {
    if (!program_handle_) return;
    reader_.reset();
    record(files_.close(*program_handle_));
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
    record(result.backup_error);
    result.final_error = files_.rename(state_.work_file, converted_file());
    record(result.final_error);
    record(files_.sync_directory(state_.program_file));
    release_program_file();
    return result;
}

void work_files::discard_work_file() {
    if (work_file_made_) record(files_.remove(state_.work_file));
    work_file_made_ = false;
    release_program_file();
}

}  // namespace korvat
