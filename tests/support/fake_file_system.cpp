#include "tests/support/fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace korvat::tests {

namespace {

// What the file in memory does not do.
constexpr dos_error refused = dos_error::illegal_function_call;

// The one folder of the file in memory.
constexpr folder_handle in_memory_folder = 7;

}  // namespace

void fake_file_system::fail_call(std::size_t n, dos_error error, fs_call kind) {
    failures_.push_back({.at = n, .kind = kind, .error = error});
}

bool fake_file_system::has_failed() const {
    return !failures_.empty() && std::ranges::all_of(failures_, &chosen_failure::came);
}

void fake_file_system::before_call(std::size_t n, fs_call kind, std::function<void()> action) {
    actions_.push_back({.at = n, .kind = kind, .action = std::move(action)});
}

bool fake_file_system::is_due(std::size_t n, fs_call chosen, fs_call kind) const {
    return (chosen == kind || chosen == fs_call::any) && counts_[index(chosen)] == n;
}

dos_error fake_file_system::count(fs_call kind) {
    ++counts_[index(kind)];
    ++counts_[index(fs_call::any)];
    for (const due_action& due : actions_)
        if (is_due(due.at, due.kind, kind)) due.action();
    dos_error error = dos_error::none;
    for (chosen_failure& chosen : failures_) {
        if (!is_due(chosen.at, chosen.kind, kind)) continue;
        chosen.came = true;
        if (!failed(error)) error = chosen.error;
    }
    return error;
}

dos_error fake_file_system::read_input(std::span<char> buffer, std::size_t& got) {
    got = std::min(buffer.size(), input.size() - position);
    if (got != 0) std::memcpy(buffer.data(), input.data() + position, got);
    position += got;
    return dos_error::none;
}

dos_error fake_file_system::open_folder(std::string_view name, folder_handle& folder, std::string& file_name) {
    if (const dos_error error = count(fs_call::open_folder); failed(error)) return error;
    if (inner_) return inner_->open_folder(name, folder, file_name);
    folder = in_memory_folder;
    file_name = name.substr(name.find_last_of("/\\") + 1);
    return dos_error::none;
}

void fake_file_system::close_folder(folder_handle folder) {
    if (inner_) inner_->close_folder(folder);
}

bool fake_file_system::folder_is_named(folder_handle folder, std::string_view directory) {
    return inner_ ? inner_->folder_is_named(folder, directory) : true;
}

dos_error fake_file_system::open_for_reading(folder_handle folder, std::string_view name, file_handle& handle,
                                             std::string& disk_name, file_id& id) {
    if (const dos_error error = count(fs_call::open_for_reading); failed(error)) return error;
    if (inner_) return inner_->open_for_reading(folder, name, handle, disk_name, id);
    handle = 3;
    disk_name = name;
    id = {.device = 1, .inode = 1};
    position = 0;
    return dos_error::none;
}

dos_error fake_file_system::open_for_writing(folder_handle folder, std::string_view name, file_handle& handle,
                                             file_id& id) {
    if (const dos_error error = count(fs_call::open_for_writing); failed(error)) return error;
    return inner_ ? inner_->open_for_writing(folder, name, handle, id) : refused;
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

dos_error fake_file_system::remove(folder_handle folder, std::string_view name, std::optional<file_id> expected) {
    if (const dos_error error = count(fs_call::remove); failed(error)) return error;
    return inner_ ? inner_->remove(folder, name, expected) : refused;
}

dos_error fake_file_system::rename(folder_handle folder, std::string_view from, std::string_view to,
                                   const file_id& expected) {
    if (const dos_error error = count(fs_call::rename); failed(error)) return error;
    return inner_ ? inner_->rename(folder, from, to, expected) : refused;
}

dos_error fake_file_system::check_file(folder_handle folder, std::string_view name, const file_id& expected) {
    if (const dos_error error = count(fs_call::check_file); failed(error)) return error;
    return inner_ ? inner_->check_file(folder, name, expected) : refused;
}

dos_error fake_file_system::sync_directory(folder_handle folder) {
    if (const dos_error error = count(fs_call::sync_directory); failed(error)) return error;
    return inner_ ? inner_->sync_directory(folder) : refused;
}

dos_error fake_file_system::check_no_case_twin(folder_handle folder, std::string_view name) {
    return inner_ ? inner_->check_no_case_twin(folder, name) : dos_error::none;
}

}  // namespace korvat::tests
