/*
 * Puts a counter in front of another file system so that one call, picked by its number, can be
 * made to fail. The methods ask count first and go on to the inner file system when it gives 0,
 * while close goes on either way.
 */
#include "tests/support/failing_file_system.h"

namespace korvat::testing {

// The counters are not reset here, so n counts from construction: after 5 calls, n = 6 with
// fs_call::any fails the next one and n = 3 fails nothing. A new choice replaces the one before.
void failing_file_system::fail_call(std::size_t n, int error, fs_call kind) {
    fail_at_ = n;
    fail_error_ = error;
    fail_kind_ = kind;
    has_failed_ = false;
}

int failing_file_system::count(fs_call kind) {
    ++counts_[index(kind)];
    ++counts_[index(fs_call::any)];
    if (fail_at_ == 0 || counts_[index(fail_kind_)] != fail_at_) return 0;
    // A call of another kind leaves the chosen counter standing: after the second read has failed,
    // a write still finds 2 equal to 2 above and must pass.
    if (fail_kind_ != fs_call::any && fail_kind_ != kind) return 0;
    if (has_failed_) return 0;
    has_failed_ = true;
    return fail_error_;
}

int failing_file_system::open_for_reading(std::string_view name, file_handle& handle, std::string& disk_name) {
    if (const int error = count(fs_call::open_for_reading)) return error;
    return inner_.open_for_reading(name, handle, disk_name);
}

int failing_file_system::open_for_writing(std::string_view name, file_handle& handle) {
    if (const int error = count(fs_call::open_for_writing)) return error;
    return inner_.open_for_writing(name, handle);
}

int failing_file_system::read(file_handle handle, std::span<char> buffer, std::size_t& got) {
    if (const int error = count(fs_call::read)) return error;
    return inner_.read(handle, buffer, got);
}

int failing_file_system::write(file_handle handle, std::span<const char> bytes) {
    if (const int error = count(fs_call::write)) return error;
    return inner_.write(handle, bytes);
}

int failing_file_system::sync(file_handle handle) {
    if (const int error = count(fs_call::sync)) return error;
    return inner_.sync(handle);
}

int failing_file_system::close(file_handle handle) {
    // There is no early return here, so the inner handle is closed even when this call is the
    // chosen one; the chosen error then hides the inner result.
    const int error = count(fs_call::close);
    const int closed = inner_.close(handle);
    return error ? error : closed;
}

int failing_file_system::remove(std::string_view name) {
    if (const int error = count(fs_call::remove)) return error;
    return inner_.remove(name);
}

int failing_file_system::rename(std::string_view from, std::string_view to) {
    if (const int error = count(fs_call::rename)) return error;
    return inner_.rename(from, to);
}

int failing_file_system::sync_directory(std::string_view name) {
    if (const int error = count(fs_call::sync_directory)) return error;
    return inner_.sync_directory(name);
}

}  // namespace korvat::testing
