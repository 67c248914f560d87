#include "run/work_files.h"

#include <utility>

#include "files/dos_error.h"
#include "files/unique_handle.h"
#include "run/conversion_names.h"
#include "run/work_commit.h"

namespace korvat {

void work_files::open_program_file() {
    if (current_) return (void)files_.refuse(dos_error::file_already_open);
    folder_handle opened_folder{};
    std::string part;
    if (failed(files_.open_folder(state_.program_file, opened_folder, part))) return;
    unique_folder folder(files_, opened_folder);
    // Two names that DOS takes for one: either could be meant, and the
    // stale backup of one would be the other's only original.
    if (failed(files_.check_no_case_twin(folder.get(), part))) return;
    file_handle handle{};
    std::string disk_name;
    file_id id;
    if (failed(files_.open_for_reading(folder.get(), part, handle, disk_name, id))) return;
    current_.emplace(names_of_conversion(state_, std::move(part), std::move(disk_name)),
                     opened_program_file(files_, std::move(folder), handle, id));
}

void work_files::delete_stale_work_files() {
    state_.quiet_reports = true;
    if (!current_) {
        for (int stale = 0; stale < 2; ++stale) (void)files_.refuse(dos_error::bad_file_number);
        return;
    }
    const conversion_names& names = current_->names;
    for (const std::string* name : {&names.work_file, &names.stale_backup_file}) {
        const dos_error outcome = current_->has_open(*name)
                                      ? files_.refuse(dos_error::file_already_open)
                                      : files_.remove(current_->program.folder(), *name, std::nullopt);
        // A stale work file that is still there is not ours to write into.
        if (name != &names.work_file || !failed(outcome) || outcome == dos_error::file_not_found) continue;
        current_->failure.keep(outcome);
        if (outcome == dos_error::file_already_open) {
            // Another run is writing it: that run's backup is not stale either.
            current_->failure.note("Another run of the program holds " + names.directory + *name + ".");
            return;
        }
    }
}

void work_files::open_work_file() {
    if (!current_) return (void)files_.refuse(dos_error::bad_file_number);
    const conversion_names& names = current_->names;
    if (current_->has_open(names.work_file)) return current_->failure.keep(files_.refuse(dos_error::file_already_open));
    if (current_->failure.happened()) return;  // the stale work file stayed
    file_handle handle{};
    file_id id;
    if (const dos_error error = files_.open_for_writing(current_->program.folder(), names.work_file, handle, id);
        failed(error))
        return current_->failure.keep(error);
    current_->work.emplace(files_, handle, id);
}

bool work_files::program_file_ended() {
    program_reader* const from = reader();
    if (from == nullptr) {
        (void)files_.refuse(dos_error::bad_file_number);
        return true;
    }
    if (!from->ended()) return false;
    current_->failure.keep(from->read_error());  // a read that failed ended it
    return true;
}

bool work_files::read_program_line(std::string& line) {
    program_reader* const from = reader();
    if (from == nullptr) {
        (void)files_.refuse(dos_error::bad_file_number);
        return false;
    }
    const dos_error error = from->read_line(line);
    if (!failed(error)) return true;
    if (failed(from->read_error()))
        current_->failure.keep(from->read_error());
    else
        (void)files_.refuse(error);  // no line left
    return false;
}

std::string_view work_files::plain_program_lines() {
    // Without a writer each line must fail by itself, so none go in a run.
    if (reader() == nullptr || writer() == nullptr) return {};
    return reader()->plain_lines();
}

std::string_view work_files::plain_program_cr_lines() {
    if (reader() == nullptr || writer() == nullptr) return {};
    return reader()->plain_cr_lines();
}

void work_files::skip_program_lines(std::size_t length) { reader()->skip_plain_lines(length); }

void work_files::write_work_lines(std::string_view lines) { current_->failure.keep(writer()->write_lines(lines)); }

void work_files::write_work_cr_lines(std::string_view lines) {
    current_->failure.keep(writer()->write_cr_lines(lines));
}

void work_files::write_work_line(std::string_view text) {
    work_writer* const to = writer();
    if (to == nullptr) return (void)files_.refuse(dos_error::bad_file_number);
    current_->failure.keep(to->write_line(text));
}

void work_files::write_work_line(std::span<const std::string_view> parts) {
    work_writer* const to = writer();
    if (to == nullptr) return (void)files_.refuse(dos_error::bad_file_number);
    current_->failure.keep(to->write_line(parts));
}

void work_files::close_files() {
    if (!current_) return;
    if (current_->work) current_->failure.keep(current_->work->finish_writing());
    // Both files stay open until the commit or the discard is done: the
    // program file's lock keeps another run from taking it in between, and
    // an open file's identity cannot pass to a file made after it.
    current_->program.stop_reading();
}

void work_files::note_out_of_memory() {
    (void)files_.refuse(dos_error::out_of_memory);
    if (!current_) return;
    current_->program.stop_reading();  // the line it was growing goes with it
    current_->failure.keep(dos_error::out_of_memory);
}

conversion_outcome work_files::commit_work_file() {
    if (!current_) {
        conversion_outcome unopened;
        unopened.failure = files_.refuse(dos_error::bad_file_number);
        return unopened;
    }
    conversion_outcome outcome = commit_conversion(files_, *current_);
    current_.reset();  // the program file and its folder are closed
    return outcome;
}

}  // namespace korvat
