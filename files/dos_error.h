#pragma once
// The DOS error numbers that file operations raise, and their names as the
// program shows them.

#include <string_view>

namespace korvat {

namespace dos_error {
inline constexpr int none = 0;
inline constexpr int illegal_function_call = 5;
inline constexpr int out_of_memory = 7;
inline constexpr int bad_file_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int file_already_open = 55;
inline constexpr int file_already_exists = 58;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int permission_denied = 70;
inline constexpr int rename_across_disks = 74;
inline constexpr int path_file_access_error = 75;
inline constexpr int path_not_found = 76;
// Not a DOS number: DOS keeps one entry per name whatever its letter case,
// so two entries that differ only in case have no DOS error of their own.
inline constexpr int ambiguous_name = 100;
}  // namespace dos_error

// "Disk full" for 61 and so on; "Unprintable error" for a number not listed.
std::string_view dos_error_name(int number);

}  // namespace korvat
