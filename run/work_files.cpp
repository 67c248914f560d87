#include "run/work_files.h"

#include "files/dos_error.h"
#include "files/dos_names.h"
#include "text/text_case.h"

namespace korvat {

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
    if (folder_) files_.close_folder(*folder_);
}

void work_files::record(dos_error outcome) { trap_.record(outcome); }

void work_files::note_conversion_failure(dos_error failure) {
    if (!failed(conversion_failure_)) conversion_failure_ = failure;
    record(failure);
}

bool work_files::is_open_name(std::string_view name) const {
    std::string upper = upper_cased(name);
    return (program_handle_ && upper == upper_cased(program_part_)) ||
           (work_handle_ && upper == upper_cased(work_name_));
}

// The part of the stem before its first "." followed by the extension.
std::string work_files::stem_file_name(std::string_view extension) const {
    return upper_cased(state_.name_stem.substr(0, state_.name_stem.find('.'))) + std::string(extension);
}

std::string work_files::backup_name() const {
    return upper_cased(state_.program_name.substr(file_part_start(state_.program_name)) + ".BAK");
}

void work_files::open_program_file() {
    conversion_failure_ = dos_error::none;
    failure_notes_.clear();
    if (program_handle_) return record(dos_error::file_already_open);
    folder_handle folder = -1;
    if (const dos_error error = files_.open_folder(state_.program_file, folder, program_part_); failed(error))
        return record(error);
    // Two names that DOS takes for one: either could be meant, and the
    // stale backup of one would be the other's only original.
    dos_error error = files_.check_no_case_twin(folder, program_part_);
    file_handle handle = -1;
    if (!failed(error)) error = files_.open_for_reading(folder, program_part_, handle, program_disk_name_, program_id_);
    if (failed(error)) {
        files_.close_folder(folder);
        return record(error);
    }
    folder_ = folder;
    directory_ = state_.program_file.substr(0, file_part_start(state_.program_file));
    program_handle_ = handle;
    reader_.emplace(files_, handle);
}

void work_files::make_work_file_name() {
    work_name_ = stem_file_name(".$$$");
    state_.work_file = directory_ + work_name_;
}

void work_files::delete_stale_work_files() {
    state_.quiet_reports = true;
    for (const char* extension : {".$$$", ".BAK"}) {
        const std::string name = stem_file_name(extension);
        dos_error outcome = dos_error::bad_file_number;
        if (is_open_name(name))
            outcome = dos_error::file_already_open;
        else if (folder_)
            outcome = files_.remove(*folder_, name, std::nullopt);
        // A stale work file that is still there is not ours to write into.
        if (name == work_name_ && failed(outcome) && outcome != dos_error::file_not_found) {
            note_conversion_failure(outcome);
            if (outcome == dos_error::file_already_open) {
                // Another run is writing it: that run's backup is not stale either.
                failure_notes_.push_back("Another run of the program holds " + directory_ + name + ".");
                return;
            }
        } else {
            record(outcome);
        }
    }
}

void work_files::open_work_file() {
    work_id_.reset();
    if (!folder_) return note_conversion_failure(dos_error::bad_file_number);
    if (is_open_name(work_name_)) return note_conversion_failure(dos_error::file_already_open);
    if (failed(conversion_failure_)) return;  // the stale work file stayed
    file_handle handle = -1;
    file_id id;
    if (const dos_error error = files_.open_for_writing(*folder_, work_name_, handle, id); failed(error))
        return note_conversion_failure(error);
    work_handle_ = handle;
    work_id_ = id;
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

void work_files::write_work_line(std::span<const std::string_view> parts) {
    if (!writer_) return record(dos_error::bad_file_number);
    if (const dos_error error = writer_->write_line(parts); failed(error)) {
        if (!failed(conversion_failure_)) note_conversion_failure(error);
    }
}

void work_files::close_files() {
    if (writer_) {
        if (const dos_error error = writer_->flush(); failed(error)) note_conversion_failure(error);
        if (const dos_error error = files_.sync(*work_handle_); failed(error)) note_conversion_failure(error);
        writer_.reset();
    }
    // Both files stay open until the commit or the discard is done: the
    // program file's lock keeps another run from taking it in between, and
    // an open file's identity cannot pass to a file made after it.
    reader_.reset();
}

dos_error work_files::close_work_file() {
    if (!work_handle_) return dos_error::none;
    const dos_error error = files_.close(*work_handle_);
    work_handle_.reset();
    record(error);
    return error;
}

void work_files::close_program_handle() {
    if (!program_handle_) return;
    reader_.reset();
    record(files_.close(*program_handle_));
    program_handle_.reset();
}

void work_files::release_program_file() {
    close_program_handle();
    if (folder_) files_.close_folder(*folder_);
    folder_.reset();
}

void work_files::note_out_of_memory() {
    reader_.reset();  // the line it was growing goes with it
    note_conversion_failure(dos_error::out_of_memory);
}

dos_error work_files::program_file_check(std::string_view name) {
    return folder_ ? files_.check_file(*folder_, name, program_id_) : dos_error::bad_file_number;
}

dos_error work_files::work_file_check(std::string_view name) {
    return folder_ && work_id_ ? files_.check_file(*folder_, name, *work_id_) : dos_error::bad_file_number;
}

bool work_files::program_file_in_place(std::string_view name) { return !failed(program_file_check(name)); }

bool work_files::work_file_in_place(std::string_view name) { return !failed(work_file_check(name)); }

// A failed conversion, and where its texts are as the files say now;
// changed names a file that another program replaced or removed under it.
// The files are named with the typed directory while it still leads to
// the folder.
conversion_outcome work_files::failure_as_found(dos_error failure, std::string_view changed) {
    record(failure);
    conversion_outcome outcome;
    outcome.failure = failure;
    const bool folder_moved = folder_ && !directory_.empty() && !files_.folder_is_named(*folder_, directory_);
    const auto shown = [&](std::string_view name) { return (folder_moved ? "" : directory_) + std::string(name); };
    outcome.notes = std::move(failure_notes_);
    failure_notes_.clear();
    if (!changed.empty()) outcome.notes.push_back("Another program replaced or removed " + shown(changed) + ".");
    if (folder_moved) outcome.notes.push_back("The names below are in the folder that was " + directory_ + ".");
    if (program_file_in_place(program_part_))
        outcome.original = shown(program_part_);
    else if (program_file_in_place(backup_name()))
        outcome.original = shown(backup_name());
    if (work_file_in_place(work_name_))
        outcome.converted = shown(work_name_);
    else if (work_file_in_place(program_disk_name_))
        outcome.converted = shown(program_disk_name_);
    return outcome;
}

// A failed check: file_changed names the file that another program
// replaced or removed; any other error is the file system's own.
conversion_outcome work_files::check_failure(dos_error failure, std::string_view name) {
    return failure_as_found(failure, failure == dos_error::file_changed ? name : "");
}

// The renames are done: the folder's entries go to the disk, and the names
// must hold what the renames put there.
conversion_outcome work_files::finish_commit() {
    if (const dos_error error = files_.sync_directory(*folder_); failed(error)) return failure_as_found(error, "");
    if (const dos_error error = work_file_check(program_disk_name_); failed(error))
        return check_failure(error, program_disk_name_);
    if (const dos_error error = program_file_check(backup_name()); failed(error))
        return check_failure(error, backup_name());
    return {};
}

// A file system that keeps an open file in place (SMB, as DOS and Windows
// do) refuses the rename with file_already_open: the file is closed, and
// the rename, which checks the file's identity just before it, is made
// again. Another program that opens the file in between keeps it in place
// the same way, and the rename fails then.
dos_error work_files::rename_closing_if_held(std::string_view from, std::string_view to, const file_id& id,
                                             bool program_file) {
    dos_error error = files_.rename(*folder_, from, to, id);
    if (error != dos_error::file_already_open) return error;
    if (program_file)
        close_program_handle();
    else if (const dos_error closed = close_work_file(); failed(closed))
        return closed;
    return files_.rename(*folder_, from, to, id);
}

// A rename that failed: a refusal of the file system's, or a file that
// another program keeps open, is told with the file it concerns; a file
// another program changed is named as such.
conversion_outcome work_files::rename_failure(dos_error failure, std::string_view from, std::string_view to) {
    if (failure == dos_error::illegal_function_call)
        failure_notes_.push_back("The file system refused the rename to " + directory_ + std::string(to) + ".");
    if (failure == dos_error::file_already_open)
        failure_notes_.push_back("Another program has " + directory_ + std::string(from) + " open.");
    return check_failure(failure, from);
}

conversion_outcome work_files::commit_work_file() {
    if (failed(conversion_failure_)) return discard_work_file();
    conversion_outcome outcome;
    if (const dos_error error = program_file_check(program_part_); failed(error))
        outcome = check_failure(error, program_part_);
    else if (const dos_error work_error = work_file_check(work_name_); failed(work_error))
        outcome = check_failure(work_error, work_name_);
    else if (const dos_error first = rename_closing_if_held(program_part_, backup_name(), program_id_, true);
             failed(first))
        outcome = rename_failure(first, program_part_, backup_name());
    else if (const dos_error second = rename_closing_if_held(work_name_, program_disk_name_, *work_id_, false);
             failed(second))
        outcome = rename_failure(second, work_name_, program_disk_name_);
    else
        outcome = finish_commit();
    if (const dos_error error = close_work_file(); failed(error) && outcome.committed())
        outcome = failure_as_found(error, "");
    release_program_file();
    return outcome;
}

// The incomplete work file is deleted only while it is still this
// conversion's own; a file another program put under its name stays. What
// is left of the work file is never named as holding the converted text.
conversion_outcome work_files::discard_work_file() {
    std::string_view changed;
    if (folder_ && work_id_) {
        dos_error removed = files_.remove(*folder_, work_name_, work_id_);
        // Where an open file cannot be deleted, the work file is closed first.
        if (removed == dos_error::file_already_open) {
            (void)close_work_file();
            removed = files_.remove(*folder_, work_name_, work_id_);
        }
        record(removed);
        if (removed == dos_error::file_changed)
            changed = work_name_;
        else if (failed(removed) && work_file_in_place(work_name_))
            failure_notes_.push_back("The incomplete " + directory_ + work_name_ + " could not be deleted.");
    }
    (void)close_work_file();  // recorded; the conversion has failed already
    work_id_.reset();
    conversion_outcome outcome = failure_as_found(conversion_failure_, changed);
    release_program_file();
    return outcome;
}

}  // namespace korvat
