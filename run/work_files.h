#pragma once
// The two files of one conversion: the program file that is read and the
// work file that receives the converted text, and the renames that put the
// converted text in the program file's place. The outcome of every file
// operation goes to the error trap; nothing is thrown.
//
// All of it happens in one folder, opened with the program file: the
// stale files, the work file, the renames and the names in the reports are
// those of that folder, whatever becomes of the typed directory meanwhile.
// The program file and the work file are each checked to be the file that
// was opened before they are renamed or deleted, and after the commit.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "files/program_reader.h"
#include "files/work_writer.h"
#include "run/conversion_outcome.h"
#include "run/error_trap.h"
#include "run/run_state.h"

namespace korvat {

class work_files {
public:
    work_files(file_system& files, error_trap& trap, run_state& state);
    ~work_files();  // closes what is open, committing nothing
    work_files(const work_files&) = delete;
    work_files& operator=(const work_files&) = delete;

    void open_program_file();
    void make_work_file_name();
    void delete_stale_work_files();
    void open_work_file();
    bool program_file_ended();
    bool read_program_line(std::string& line);  // false past the end, line unchanged
    // The run of plain lines at the read position (see
    // program_reader::plain_lines), empty when either file is not open.
    std::string_view plain_program_lines();
    void skip_program_lines(std::size_t length);
    void write_work_line(std::string_view text);
    // One line given in parts, as write_work_line of the parts joined.
    void write_work_line(std::span<const std::string_view> parts);
    // Whole lines that end in CR LF, as write_work_line of each would.
    void write_work_lines(std::string_view lines);
    // The work file is flushed to the disk. Both files are read and written
    // no more but stay open until commit_work_file or discard_work_file is
    // done: the program file holds its lock, and neither's identity can be
    // taken by a file made meanwhile. A file system that renames or deletes
    // no open file (an SMB share) has each closed just before its rename or
    // deletion instead.
    void close_files();

    // A conversion that ran out of memory: it fails with out_of_memory, and
    // the reader's buffers are given back.
    void note_out_of_memory();

    // The one outcome of the conversion. When it has not failed so far, the
    // converted text goes under the program's name and the original under
    // the backup name; when it has (the work file could not be opened,
    // written, flushed or closed, the program file could not be read for
    // another reason than its end, the memory ran out), the incomplete work
    // file is deleted while it is still the one this conversion made. Either
    // way it tells what failed first and where the texts are now.
    conversion_outcome commit_work_file();

private:
    // Hands the outcome of a file operation, success or failure, to the trap.
    void record(dos_error outcome);
    // Keeps the first failure that leaves the converted text incomplete.
    void note_conversion_failure(dos_error failure);
    bool is_open_name(std::string_view name) const;
    std::string stem_file_name(std::string_view extension) const;
    std::string backup_name() const;
    // Whether the program file's or the work file's name still holds that
    // file: none, file_changed, or the error of a lookup that failed.
    dos_error program_file_check(std::string_view name);
    dos_error work_file_check(std::string_view name);
    bool program_file_in_place(std::string_view name);
    bool work_file_in_place(std::string_view name);
    conversion_outcome failure_as_found(dos_error failure, std::string_view changed);
    conversion_outcome check_failure(dos_error failure, std::string_view name);
    dos_error rename_closing_if_held(std::string_view from, std::string_view to, const file_id& id, bool program_file);
    conversion_outcome rename_failure(dos_error failure, std::string_view from, std::string_view to);
    conversion_outcome finish_commit();
    conversion_outcome discard_work_file();
    dos_error close_work_file();
    void close_program_handle();
    void release_program_file();

    file_system& files_;
    error_trap& trap_;
    run_state& state_;
    std::optional<folder_handle> folder_;
    std::string directory_;     // the drive and directory part as typed, separator included
    std::string program_part_;  // the program file's name inside the folder, as typed
    std::optional<file_handle> program_handle_;
    std::optional<file_handle> work_handle_;
    std::optional<program_reader> reader_;
    std::optional<work_writer> writer_;
    std::string program_disk_name_;  // the program file as spelt on disk
    file_id program_id_;
    std::string work_name_;                           // the work file's name inside the folder
    std::optional<file_id> work_id_;                  // while the work file this conversion made may be there
    dos_error conversion_failure_ = dos_error::none;  // the first, since the program file opened
    std::vector<std::string> failure_notes_;          // what the report must add about it
};

}  // namespace korvat
