#pragma once
// A file system for fault tests: passes every call on to another one, counts
// the calls, and fails one chosen call with a chosen error number. Loop the
// chosen call over 1..calls() of a clean run to fail each step in turn.

#include <array>
#include <cstddef>

#include "files/file_system.h"

namespace korvat::testing {

enum class fs_call { open_for_reading, open_for_writing, read, write, sync, close, remove, rename, sync_directory, any };
inline constexpr std::size_t fs_call_kinds = static_cast<std::size_t>(fs_call::any) + 1;

class failing_file_system : public file_system {
public:
    explicit failing_file_system(file_system& inner) : inner_(inner) {}

    // Fails the n-th call (from 1) of the kind, or of all calls counted
    // together for fs_call::any. The failed call does nothing and returns
    // error, except close, which still closes (as close(2) does on Linux).
    void fail_call(std::size_t n, int error, fs_call kind = fs_call::any);

    std::size_t calls() const { return counts_[index(fs_call::any)]; }
    std::size_t calls(fs_call kind) const { return counts_[index(kind)]; }
    bool has_failed() const { return has_failed_; }  // the chosen call came

    int open_for_reading(std::string_view name, file_handle& handle, std::string& disk_name) override;
    int open_for_writing(std::string_view name, file_handle& handle) override;
    int read(file_handle handle, std::span<char> buffer, std::size_t& got) override;
    int write(file_handle handle, std::span<const char> bytes) override;
    int sync(file_handle handle) override;
    int close(file_handle handle) override;
    int remove(std::string_view name) override;
    int rename(std::string_view from, std::string_view to) override;
    int sync_directory(std::string_view name) override;
    // Passed on without being counted: it changes nothing on disk.
    int check_no_case_twin(std::string_view name) override { return inner_.check_no_case_twin(name); }

private:
    static std::size_t index(fs_call kind) { return static_cast<std::size_t>(kind); }

    // Counts the call; gives the error when this is the chosen one, else 0.
    int count(fs_call kind);

    file_system& inner_;
    std::array<std::size_t, fs_call_kinds> counts_{};
    fs_call fail_kind_ = fs_call::any;
    std::size_t fail_at_ = 0;  // 0: fail nothing
    int fail_error_ = 0;
    bool has_failed_ = false;
};

}  // namespace korvat::testing
