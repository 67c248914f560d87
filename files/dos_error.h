#pragma once
// The DOS error numbers that file operations give, and their names as the
// program shows them. none is success: an operation returns it when nothing
// failed, so a caller can hand every outcome to the same place.

#include <string_view>

namespace korvat {

enum class dos_error : int {
    none = 0,
    illegal_function_call = 5,
    out_of_memory = 7,
    bad_file_number = 52,
    file_not_found = 53,
    file_already_open = 55,
    file_already_exists = 58,
    disk_full = 61,
    input_past_end = 62,
    bad_file_name = 64,
    too_many_files = 67,
    permission_denied = 70,
    rename_across_disks = 74,
    path_file_access_error = 75,
    path_not_found = 76,
    // Not a DOS number: DOS keeps one entry per name whatever its letter
    // case, so two entries that differ only in case have no DOS error of
    // their own.
    ambiguous_name = 100,
    // Not a DOS number either: DOS holds a file open against every other
    // program, so nothing can replace or remove it during a conversion.
    file_changed = 101,
};

constexpr bool failed(dos_error outcome) { return outcome != dos_error::none; }

// "Disk full" for disk_full and so on; "Unprintable error" for none or a
// number not listed.
std::string_view dos_error_name(dos_error error);

}  // namespace korvat
