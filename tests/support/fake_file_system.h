#pragma once
// The file system of the tests and fuzz targets. Made from bytes, it is one
// file held in memory: reads give the bytes of input, writes append to
// output, and every other operation but the open for reading is refused.
// Made over another file system (the real files of a temporary directory),
// it passes every call on to that one.
//
// Either way it counts the calls, fails chosen calls with chosen errors,
// hands out short reads, keeps the size of every write and runs an
// action just before a chosen call, as another program might meddle then
// (rename or swap a folder, replace a file, put a link under a name).
// Loop the chosen call over 1..calls() of a clean run to fail each step in
// turn.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace korvat::tests {

enum class fs_call {
    open_folder,
    open_for_reading,
    open_for_writing,
    read,
    write,
    sync,
    close,
    remove,
    rename,
    sync_directory,
    check_file,
    any  // all calls counted together
};
inline constexpr std::size_t fs_call_kinds = static_cast<std::size_t>(fs_call::any) + 1;

class fake_file_system : public file_system {
public:
    explicit fake_file_system(std::string bytes = {}) : input(std::move(bytes)) {}
    static fake_file_system passing_to(file_system& inner) { return fake_file_system(&inner); }

    // The file in memory; unused over another file system.
    std::string input;
    std::size_t position = 0;  // of the next read in input
    std::string output;
    // The size of every write that went through, in order.
    std::vector<std::size_t> writes;

    // Fails the n-th call (from 1) of the kind, or of all calls counted
    // together for fs_call::any. The failed call does nothing and returns
    // error, except close, which still closes (as close(2) does on Linux).
    // Each fail_call adds to the failures chosen before; a call chosen
    // twice gives the error chosen first.
    void fail_call(std::size_t n, dos_error error, fs_call kind = fs_call::any);

    // Runs action just before the n-th call (from 1) of the kind is made.
    void before_call(std::size_t n, fs_call kind, std::function<void()> action);

    // Each read asks for at most as many bytes as most() gives at that read.
    void limit_reads(std::function<std::size_t()> most) { read_limit_ = std::move(most); }

    std::size_t calls() const { return counts_[index(fs_call::any)]; }
    std::size_t calls(fs_call kind) const { return counts_[index(kind)]; }
    // Every chosen call came; false when none was chosen.
    bool has_failed() const;

    [[nodiscard]] dos_error open_folder(std::string_view name, folder_handle& folder, std::string& file_name) override;
    void close_folder(folder_handle folder) override;
    [[nodiscard]] bool folder_is_named(folder_handle folder, std::string_view directory) override;
    [[nodiscard]] dos_error open_for_reading(folder_handle folder, std::string_view name, file_handle& handle,
                                             std::string& disk_name, file_id& id) override;
    [[nodiscard]] dos_error open_for_writing(folder_handle folder, std::string_view name, file_handle& handle,
                                             file_id& id) override;
    [[nodiscard]] dos_error read(file_handle handle, std::span<char> buffer, std::size_t& got) override;
    [[nodiscard]] dos_error write(file_handle handle, std::span<const char> bytes) override;
    [[nodiscard]] dos_error sync(file_handle handle) override;
    [[nodiscard]] dos_error close(file_handle handle) override;
    [[nodiscard]] dos_error remove(folder_handle folder, std::string_view name,
                                   std::optional<file_id> expected) override;
    [[nodiscard]] dos_error rename(folder_handle folder, std::string_view from, std::string_view to,
                                   const file_id& expected) override;
    [[nodiscard]] dos_error check_file(folder_handle folder, std::string_view name, const file_id& expected) override;
    [[nodiscard]] dos_error sync_directory(folder_handle folder) override;
    // Passed on without being counted: it changes nothing on disk.
    [[nodiscard]] dos_error check_no_case_twin(folder_handle folder, std::string_view name) override;

private:
    explicit fake_file_system(file_system* inner) : inner_(inner) {}

    static std::size_t index(fs_call kind) { return static_cast<std::size_t>(kind); }

    // Counts the call and runs what is due before it; gives the chosen
    // error when this is a chosen call, else none.
    dos_error count(fs_call kind);
    // Whether the call just counted is the n-th of the chosen kind.
    bool is_due(std::size_t n, fs_call chosen, fs_call kind) const;
    dos_error read_input(std::span<char> buffer, std::size_t& got);

    file_system* inner_ = nullptr;
    std::array<std::size_t, fs_call_kinds> counts_{};
    struct chosen_failure {
        std::size_t at;
        fs_call kind;
        dos_error error;
        bool came = false;
    };
    std::vector<chosen_failure> failures_;
    struct due_action {
        std::size_t at;
        fs_call kind;
        std::function<void()> action;
    };
    std::vector<due_action> actions_;
    std::function<std::size_t()> read_limit_;
};

}  // namespace korvat::tests
