#pragma once
// The file operations the conversion needs, on DOS names. Every operation
// returns dos_error::none or the DOS error of its failure and changes
// nothing beyond what its comment says when it fails.
//
// A conversion works inside one folder: open_folder resolves the drive and
// directory part of the typed name once, as it reaches a folder at that
// moment, and every later call names files by their last part alone inside
// that open folder. Renaming or replacing the folder, or re-pointing a link
// to it, after it was opened changes nothing of what the calls reach.
//
// DOS names on Linux: "/" and "\" separate directories, every part is found
// without regard to the case of a to z (an exact match first, else the one
// entry matching ignoring case, among several the all-capitals one), a
// drive prefix fails with path_not_found, and the last part must be a valid
// DOS name (bad_file_name). A file that is created takes the spelling its
// caller gives; a file that exists keeps the spelling it has on disk.
//
// A file's identity is taken when it is opened. A call that is given one
// acts only on the entry that still is that file; another file, a link or
// nothing under the name fails with file_changed and is left alone.
//
// Handles are the file system's own numbers, of a kind each, so that a
// file's cannot be given where a folder's is meant; unique_handle.h owns
// them. Every call is pure and listed in file_calls.h, which keeps the
// wrappers of the seam and the fake of the tests in step with this class.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/dos_error.h"

namespace korvat {

enum class file_handle : int {};
enum class folder_handle : int {};

// Which file a directory entry is: the entry itself, a link not followed.
struct file_id {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const file_id&) const = default;
};

class file_system {
public:
    virtual ~file_system() = default;

    // Opens the folder that holds the last part of name, as the name's
    // directories reach it now, and gives that last part in file_name. The
    // folder stays open until close_folder.
    [[nodiscard]] virtual dos_error open_folder(std::string_view name, folder_handle& folder,
                                                std::string& file_name) = 0;
    virtual void close_folder(folder_handle folder) = 0;

    // Whether a drive and directory part as typed ("" for none) still
    // leads to the open folder.
    [[nodiscard]] virtual bool folder_is_named(folder_handle folder, std::string_view directory) = 0;

    // Opens an existing file for reading at its first byte and holds it
    // for this program alone until it is closed: a file that another
    // program holds fails with permission_denied. disk_name gets the name
    // as it is spelt on disk, id the entry's identity.
    [[nodiscard]] virtual dos_error open_for_reading(folder_handle folder, std::string_view name, file_handle& handle,
                                                     std::string& disk_name, file_id& id) = 0;

    // Creates a new, empty file for writing with the given spelling. A name
    // that exists in any letter case fails with file_already_exists: an
    // existing file, or a link, is never written through.
    [[nodiscard]] virtual dos_error open_for_writing(folder_handle folder, std::string_view name, file_handle& handle,
                                                     file_id& id) = 0;

    // Reads up to buffer.size() bytes; got is 0 at the end of the file.
    [[nodiscard]] virtual dos_error read(file_handle handle, std::span<char> buffer, std::size_t& got) = 0;

    // Writes all the bytes, or fails (disk_full when the disk takes fewer).
    [[nodiscard]] virtual dos_error write(file_handle handle, std::span<const char> bytes) = 0;

    // Flushes the file's data to the disk.
    [[nodiscard]] virtual dos_error sync(file_handle handle) = 0;

    [[nodiscard]] virtual dos_error close(file_handle handle) = 0;

    // Deletes the entry under name, a link itself and never its target.
    // Without expected, a read-only file (no write permission for its owner)
    // fails with path_file_access_error. With expected, only the entry that
    // is that file goes, whatever its mode: it is the caller's own.
    [[nodiscard]] virtual dos_error remove(folder_handle folder, std::string_view name,
                                           std::optional<file_id> expected) = 0;

    // Renames the file expected, which must stand under from, without ever
    // replacing: file_already_exists when the new name exists in any letter
    // case. The new name takes the spelling given. When the entry that
    // arrived under to is not expected, it stays there and the rename fails
    // with file_changed.
    [[nodiscard]] virtual dos_error rename(folder_handle folder, std::string_view from, std::string_view to,
                                           const file_id& expected) = 0;

    // none when name still denotes the file expected, else file_changed
    // (or the error of a lookup that failed).
    [[nodiscard]] virtual dos_error check_file(folder_handle folder, std::string_view name,
                                               const file_id& expected) = 0;

    // none when no other entry beside the file's own has its name ignoring
    // letter case, else ambiguous_name. A file system that tells no letter
    // case apart has no such entries.
    [[nodiscard]] virtual dos_error check_no_case_twin(folder_handle folder, std::string_view name) = 0;

    // Makes the folder's entries durable.
    [[nodiscard]] virtual dos_error sync_directory(folder_handle folder) = 0;
};

}  // namespace korvat
