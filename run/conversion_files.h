#pragma once
// The two files of one conversion, each the owner of what it holds: what
// it opened is closed through the file system it came from, when it is
// told to or when it goes.

#include <optional>
#include <string_view>
#include <utility>

#include "files/dos_error.h"
#include "files/file_system.h"
#include "files/program_reader.h"
#include "files/unique_handle.h"
#include "files/work_writer.h"
#include "run/conversion_names.h"
#include "run/conversion_outcome.h"

namespace korvat {

// The program file: the folder it was opened in, where every other file of
// the conversion is reached; its handle, which holds its lock while it is
// open; its identity, which outlives the handle for the commit's checks;
// and the reader of its lines.
class opened_program_file {
public:
    opened_program_file(file_system& files, unique_folder folder, file_handle handle, const file_id& id);

    folder_handle folder() const { return folder_.get(); }
    const file_id& id() const { return id_; }
    bool is_open() const { return file_.is_open(); }

    // Null once the lines are read, or given up.
    program_reader* reader() { return reader_ ? &*reader_ : nullptr; }
    // The reader and its buffer go; the file stays open and locked.
    void stop_reading() { reader_.reset(); }
    // The reader goes and the file is closed; the folder stays open.
    dos_error close();

private:
    unique_folder folder_;
    unique_file file_;
    file_id id_;
    std::optional<program_reader> reader_;
};

// The work file, which this conversion made: its handle, its identity and
// the writer of its lines. Left before it is closed (the user broke the
// run off), it keeps what was written so far.
class created_work_file {
public:
    created_work_file(file_system& files, file_handle handle, const file_id& id);
    created_work_file(const created_work_file&) = delete;
    created_work_file& operator=(const created_work_file&) = delete;
    ~created_work_file();

    const file_id& id() const { return id_; }
    bool is_open() const { return file_.is_open(); }

    // Null once writing is done.
    work_writer* writer() { return writer_ ? &*writer_ : nullptr; }
    // What the writer holds goes to the file and the file to the disk; the
    // writer goes. The first failure of the two, else none.
    dos_error finish_writing();
    dos_error close() { return file_.close(); }

private:
    file_system& files_;
    unique_file file_;
    file_id id_;
    std::optional<work_writer> writer_;
};

// One conversion under way, from the open of its program file to its commit.
struct conversion {
    conversion(conversion_names named, opened_program_file opened)
        : names(std::move(named)), program(std::move(opened)) {}

    conversion_names names;
    opened_program_file program;
    std::optional<created_work_file> work;  // once made; gone when no longer this conversion's to remove
    conversion_failure failure;

    // Whether name is that of a file this conversion has open.
    bool has_open(std::string_view name) const;
};

}  // namespace korvat
