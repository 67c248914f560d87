#pragma once
// The two files of one conversion: the program file that is read and the
// work file that receives the converted text, and the renames that put the
// converted text in the program file's place (work_commit.h).
//
// Every failure goes to the error trap through the one file system these
// files use (trapping_file_system.h): a call of the seam that fails by
// itself, an operation that fails before any call through refuse(). What
// the conversion tells of its failures is its conversion_failure's, which
// records nothing. Nothing is thrown, and nothing here closes a handle: the
// files own theirs (conversion_files.h).
//
// All of it happens in one folder, opened with the program file: the
// stale files, the work file, the renames and the names in the reports are
// those of that folder, whatever becomes of the typed directory meanwhile.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "run/conversion_files.h"
#include "run/conversion_outcome.h"
#include "run/error_trap.h"
#include "run/run_state.h"
#include "run/trapping_file_system.h"

namespace korvat {

class work_files {
public:
    // Left early (Ctrl-C at a question), what was converted so far stays in
    // the work file and the program file is untouched.
    work_files(file_system& files, error_trap& trap, run_state& state) : files_(files, trap), state_(state) {}

    // Opens the program file and names the files of its conversion.
    void open_program_file();
    void delete_stale_work_files();
    void open_work_file();
    bool program_file_ended();
    bool read_program_line(std::string& line);  // false past the end, line unchanged
    // The run of plain lines at the read position (see
    // program_reader::plain_lines), empty when either file is not open.
    std::string_view plain_program_lines();
    // The same for lines that end in a lone CR (program_reader::plain_cr_lines).
    std::string_view plain_program_cr_lines();
    void skip_program_lines(std::size_t length);
    void write_work_line(std::string_view text);
    // One line given in parts, as write_work_line of the parts joined.
    void write_work_line(std::span<const std::string_view> parts);
    // Whole lines that end in CR LF, as write_work_line of each would.
    void write_work_lines(std::string_view lines);
    // Whole lines that end in a lone CR, as write_work_line of each would.
    void write_work_cr_lines(std::string_view lines);
    // The work file is flushed to the disk. Both files are read and written
    // no more but stay open until commit_work_file is done: the program
    // file holds its lock, and neither's identity can be taken by a file
    // made meanwhile. A file system that renames or deletes no open file (an
    // SMB share) has each closed just before its rename or deletion instead.
    void close_files();

    // A conversion that ran out of memory: it fails with out_of_memory, and
    // the reader's buffers are given back.
    void note_out_of_memory();

    // The one outcome of the conversion (see work_commit.h); its files are
    // closed after it.
    conversion_outcome commit_work_file();

private:
    program_reader* reader() { return current_ ? current_->program.reader() : nullptr; }
    work_writer* writer() { return current_ && current_->work ? current_->work->writer() : nullptr; }

    trapping_file_system files_;
    run_state& state_;
    std::optional<conversion> current_;  // from the open of the program file to the commit
};

}  // namespace korvat
