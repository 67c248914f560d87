#pragma once
// Every call of file_system, once: its name, its result, its parameters and
// the arguments that pass them on. file_call names each call, and
// file_system_wrapper overrides each from this list, so the two cannot
// drift from the seam:
// - a call listed here that file_system lacks, or declares otherwise, is
//   an override of nothing and fails to compile;
// - a call of file_system that is not listed here leaves every wrapper
//   abstract (file_system declares only pure calls), so the fake of the
//   tests and the run's own wrapper fail to compile;
// - a call listed here is a file_call, which every switch over the calls
//   (the fault test's among them) must handle, warnings being errors.

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "files/file_system.h"

// clang-format off
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names, types and parameter lists.
#define KORVAT_FILE_CALLS(call) \
    call(open_folder, dos_error, \
         (std::string_view name, folder_handle& folder, std::string& file_name), (name, folder, file_name)) \
    call(close_folder, void, (folder_handle folder), (folder)) \
    call(folder_is_named, bool, (folder_handle folder, std::string_view directory), (folder, directory)) \
    call(open_for_reading, dos_error, \
         (folder_handle folder, std::string_view name, file_handle& handle, std::string& disk_name, file_id& id), \
         (folder, name, handle, disk_name, id)) \
    call(open_for_writing, dos_error, \
         (folder_handle folder, std::string_view name, file_handle& handle, file_id& id), \
         (folder, name, handle, id)) \
    call(read, dos_error, (file_handle handle, std::span<char> buffer, std::size_t& got), (handle, buffer, got)) \
    call(write, dos_error, (file_handle handle, std::span<const char> bytes), (handle, bytes)) \
    call(sync, dos_error, (file_handle handle), (handle)) \
    call(close, dos_error, (file_handle handle), (handle)) \
    call(remove, dos_error, \
         (folder_handle folder, std::string_view name, std::optional<file_id> expected), (folder, name, expected)) \
    call(rename, dos_error, \
         (folder_handle folder, std::string_view from, std::string_view to, const file_id& expected), \
         (folder, from, to, expected)) \
    call(check_file, dos_error, \
         (folder_handle folder, std::string_view name, const file_id& expected), (folder, name, expected)) \
    call(check_no_case_twin, dos_error, (folder_handle folder, std::string_view name), (folder, name)) \
    call(sync_directory, dos_error, (folder_handle folder), (folder))
// NOLINTEND(bugprone-macro-parentheses)
// clang-format on

namespace korvat {

#define KORVAT_FILE_CALL_ENUMERATOR(name, result, parameters, arguments) name,
enum class file_call { KORVAT_FILE_CALLS(KORVAT_FILE_CALL_ENUMERATOR) };
#undef KORVAT_FILE_CALL_ENUMERATOR

#define KORVAT_FILE_CALL_VALUE(name, result, parameters, arguments) file_call::name,
inline constexpr std::array all_file_calls{KORVAT_FILE_CALLS(KORVAT_FILE_CALL_VALUE)};
#undef KORVAT_FILE_CALL_VALUE

inline constexpr std::size_t file_call_count = all_file_calls.size();

constexpr std::size_t index_of(file_call call) { return static_cast<std::size_t>(call); }

constexpr std::string_view file_call_name(file_call call) {
#define KORVAT_FILE_CALL_NAME(name, result, parameters, arguments) #name,
    constexpr std::array<std::string_view, file_call_count> names{KORVAT_FILE_CALLS(KORVAT_FILE_CALL_NAME)};
#undef KORVAT_FILE_CALL_NAME
    return names[index_of(call)];
}

// Whether the call gives a DOS error, and so can fail at all: close_folder
// and folder_is_named cannot.
constexpr bool can_fail(file_call call) {
#define KORVAT_FILE_CALL_CAN_FAIL(name, result, parameters, arguments) std::is_same_v<result, dos_error>,
    constexpr std::array<bool, file_call_count> failing{KORVAT_FILE_CALLS(KORVAT_FILE_CALL_CAN_FAIL)};
#undef KORVAT_FILE_CALL_CAN_FAIL
    return failing[index_of(call)];
}

}  // namespace korvat
