#pragma once
// The file operations the conversion needs, on DOS names. Every operation
// returns dos_error::none or the DOS error of its failure and changes
// nothing beyond what its comment says when it fails.
//
// DOS names on Linux: "/" and "\" separate directories, every part is found
// without regard to the case of a to z (an exact match first, else the one
// entry matching ignoring case, among several the all-capitals one), a
// drive prefix fails with path_not_found, and the last part must be a valid
// DOS name (bad_file_name). A file that is created takes the spelling its
// caller gives; a file that exists keeps the spelling it has on disk.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "files/dos_error.h"

namespace korvat {

using file_handle = int;

class file_system {
public:
    virtual ~file_system() = default;

    // Opens an existing file for reading at its first byte and holds it
    // for this program alone until it is closed: a file that another
    // program holds fails with permission_denied. disk_name gets the last
    // part of the name as it is spelt on disk.
    [[nodiscard]] virtual dos_error open_for_reading(std::string_view name, file_handle& handle,
                                                     std::string& disk_name) = 0;

    // Creates a new, empty file for writing with the given spelling. A name
    // that exists in any letter case fails with file_already_exists: an
    // existing file, or a link, is never written through.
    [[nodiscard]] virtual dos_error open_for_writing(std::string_view name, file_handle& handle) = 0;

    // Reads up to buffer.size() bytes; got is 0 at the end of the file.
    [[nodiscard]] virtual dos_error read(file_handle handle, std::span<char> buffer, std::size_t& got) = 0;

    // Writes all the bytes, or fails (disk_full when the disk takes fewer).
    [[nodiscard]] virtual dos_error write(file_handle handle, std::span<const char> bytes) = 0;

    // Flushes the file's data to the disk.
    [[nodiscard]] virtual dos_error sync(file_handle handle) = 0;

    [[nodiscard]] virtual dos_error close(file_handle handle) = 0;

    // Deletes a file; a read-only one (no write permission for its owner)
    // fails with path_file_access_error.
    [[nodiscard]] virtual dos_error remove(std::string_view name) = 0;

    // Renames without ever replacing: file_already_exists when the new name
    // exists in any letter case. The new last part takes the spelling given.
    [[nodiscard]] virtual dos_error rename(std::string_view from, std::string_view to) = 0;

    // none when no other entry beside the file's own has its name ignoring
    // letter case, else ambiguous_name. A file system that tells no letter
    // case apart has no such entries.
    [[nodiscard]] virtual dos_error check_no_case_twin(std::string_view) { return dos_error::none; }

    // Makes the directory entries of the directory holding name durable.
    [[nodiscard]] virtual dos_error sync_directory(std::string_view name) = 0;
};

}  // namespace korvat
