#pragma once
// The two files of one conversion: the program file that is read and the
// work file that receives the converted text, and the renames that put the
// converted text in the program file's place. The outcome of every file
// operation goes to the error trap; nothing is thrown. Besides last_error, the object remembers
// what a user must be told: whether the converted text is complete and
// what became of each rename.

#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/program_reader.h"
#include "files/work_writer.h"
#include "run/error_trap.h"
#include "run/run_state.h"

namespace korvat {

// What the renames of a commit did; none for a rename that went through.
struct commit_result {
    dos_error backup_error = dos_error::none;  // the program file to its .BAK name
    dos_error final_error = dos_error::none;   // the work file to the program file's name
    bool committed() const { return !failed(backup_error) && !failed(final_error); }
};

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
    // Whole lines that end in CR LF, as write_work_line of each would.
    void write_work_lines(std::string_view lines);
    // The work file is flushed to the disk before it is closed. The program
    // file is read no more but stays open, holding its lock, until
    // commit_work_file or discard_work_file is done.
    void close_files();
    commit_result commit_work_file();

    // A conversion that ran out of memory: it fails with out_of_memory, and
    // the reader's buffers are given back.
    void note_out_of_memory();

    // The first failure that leaves the converted text incomplete: the work
    // file could not be opened, written, flushed or closed, or the program
    // file could not be read for another reason than its end. none when
    // there was none.
    dos_error conversion_failure() const { return conversion_failure_; }

    // Deletes the incomplete work file of a failed conversion, when this
    // conversion made it, and closes the program file.
    void discard_work_file();

    std::string backup_file() const;
    std::string converted_file() const;  // the program file's own name on disk

private:
    // Hands the outcome of a file operation, success or failure, to the trap.
    void record(dos_error outcome);
    void note_conversion_failure(dos_error failure);
    bool is_open_name(std::string_view name) const;
    void release_program_file();

    file_system& files_;
    error_trap& trap_;
    run_state& state_;
    std::optional<file_handle> program_handle_;
    std::optional<file_handle> work_handle_;
    std::optional<program_reader> reader_;
    std::optional<work_writer> writer_;
    std::string program_disk_name_;  // last part of the program file as spelt on disk
    std::string open_work_name_;
    bool work_file_made_ = false;
    dos_error stale_work_error_ = dos_error::none;  // what the deletion of a stale work file gave
    dos_error conversion_failure_ = dos_error::none;
};

}  // namespace korvat
