#include "tests/support/fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace korvat::testing {

namespace {

// What the file in memory does not do.
constexpr dos_error refused = dos_error::illegal_function_call;

}  // namespace

void fake_file_system::fail_call(std::size_t n, dos_error error, fs_call kind) {
    fail_at_ = n;
    fail_error_ = error;
    fail_kind_ = kind;
    has_failed_ = false;
}

void fake_file_system::before_call(std::size_t n, fs_call kind, std::function<void()> action) {
    actions_.push_back({.at = n, .kind = kind, .action = std::move(action)});
}

dos_error fake_file_system::count(fs_call kind) {
    ++counts_[index(kind)];
    ++counts_[index(fs_call::any)];
    for (const due_action& due : actions_)
        if ((due.kind == kind || due.kind == fs_call::any) && counts_[index(due.kind)] == due.at) due.action();
    if (fail_at_ == 0 || counts_[index(fail_kind_)] != fail_at_) return dos_error::none;
    if (fail_kind_ != fs_call::any && fail_kind_ != kind) return dos_error::none;
    if (has_failed_) return dos_error::none;
    has_failed_ = true;
    return fail_error_;
}

dos_error fake_file_system::read_input(std::span<char> buffer, std::size_t& got) {
    got = std::min(buffer.size(), input.size() - position);
    if (got != 0) std::memcpy(buffer.data(), input.data() + position, got);
    position += got;
    return dos_error::none;
}

dos_error fake_file_system::open_for_reading(std::string_view name, file_handle& handle, std::string& disk_name) {
    if (const dos_error error = count(fs_call::open_for_reading); failed(error)) return error;
    if (inner_) return inner_->open_for_reading(name, handle, disk_name);
    handle = 3;
    disk_name = name;
    position = 0;
    return dos_error::none;
}

dos_error fake_file_system::open_for_writing(std::string_view name, file_handle& handle) {
    if (const dos_error error = count(fs_call::open_for_writing); failed(error)) return error;
    return inner_ ? inner_->open_for_writing(name, handle) : refused;
}

dos_error fake_file_system::read(file_handle handle, std::span<char> buffer, std::size_t& got) {
    if (const dos_error error = count(fs_call::read); failed(error)) return error;
    if (read_limit_) buffer = buffer.first(std::min(buffer.size(), read_limit_()));
    return inner_ ? inner_->read(handle, buffer, got) : read_input(buffer, got);
}

dos_error fake_file_system::write(file_handle handle, std::span<const char> bytes) {
    if (const dos_error error = count(fs_call::write); failed(error)) return error;
    writes.push_back(bytes.size());
    if (inner_) return inner_->write(handle, bytes);
    output.append(bytes.data(), bytes.size());
    return dos_error::none;
}

dos_error fake_file_system::sync(file_handle handle) {
    if (const dos_error error = count(fs_call::sync); failed(error)) return error;
    return inner_ ? inner_->sync(handle) : refused;
}

dos_error fake_file_system::close(file_handle handle) {
    const dos_error error = count(fs_call::close);
    const dos_error closed = inner_ ? inner_->close(handle) : refused;
    return failed(error) ? error : closed;
}

dos_error fake_file_system::remove(std::string_view name) {
    if (const dos_error error = count(fs_call::remove); failed(error)) return error;
    return inner_ ? inner_->remove(name) : refused;
}

dos_error fake_file_system::rename(std::string_view from, std::string_view to) {
    if (const dos_error error = count(fs_call::rename); failed(error)) return error;
    return inner_ ? inner_->rename(from, to) : refused;
}

dos_error fake_file_system::sync_directory(std::string_view name) {
    if (const dos_error error = count(fs_call::sync_directory); failed(error)) return error;
    return inner_ ? inner_->sync_directory(name) : refused;
}

dos_error fake_file_system::check_no_case_twin(std::string_view name) {
    return inner_ ? inner_->check_no_case_twin(name) : dos_error::none;
}

}  // namespace korvat::testing
