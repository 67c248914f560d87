#pragma once
// The file operations the conversion needs, on DOS names. Every operation
// returns 0 or the DOS error number of its failure and changes nothing
// beyond what its comment says when it fails.
//
// DOS names on Linux: "/" and "\" separate directories, every part is found
// without regard to the case of a to z (an exact match first, else the one
// entry matching ignoring case, among several the all-capitals one), a
// drive prefix fails with 76, and the last part must be a valid DOS name
// (64). A file that is created takes the spelling its caller gives; a file
// that exists keeps the spelling it has on disk.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace korvat {

using file_handle = int;

class file_system {
public:
    virtual ~file_system() = default;

    // Opens an existing file for reading at its first byte and holds it
    // for this program alone until it is closed: a file that another
    // program holds fails with 70. disk_name gets the last part of the name
    // as it is spelt on disk.
    virtual int open_for_reading(std::string_view name, file_handle& handle, std::string& disk_name) = 0;

    // Creates a new, empty file for writing with the given spelling. A name
    // that exists in any letter case fails with 58: an existing file, or a
    // link, is never written through.
    virtual int open_for_writing(std::string_view name, file_handle& handle) = 0;

    // Reads up to buffer.size() bytes; got is 0 at the end of the file.
    virtual int read(file_handle handle, std::span<char> buffer, std::size_t& got) = 0;

    // Writes all the bytes, or fails (61 when the disk takes fewer).
    virtual int write(file_handle handle, std::span<const char> bytes) = 0;

    // Flushes the file's data to the disk.
    virtual int sync(file_handle handle) = 0;

    virtual int close(file_handle handle) = 0;

    // Deletes a file; a read-only one (no write permission for its owner) fails with 75.
    virtual int remove(std::string_view name) = 0;

    // Renames without ever replacing: 58 when the new name exists in any
    // letter case. The new last part takes the spelling given.
    virtual int rename(std::string_view from, std::string_view to) = 0;

    // 0 when no other entry beside the file's own has its name ignoring
    // letter case, else dos_error::ambiguous_name (100). A file system that
    // tells no letter case apart has no such entries.
    virtual int check_no_case_twin(std::string_view) { return 0; }

    // Makes the directory entries of the directory holding name durable.
    virtual int sync_directory(std::string_view name) = 0;
};

}  // namespace korvat
