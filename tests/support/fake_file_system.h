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
// Every call of the seam is one of all_file_calls and passes through one
// place here (around), so none can go uncounted. Loop the chosen call over
// 1..calls() of a clean run to fail each step in turn.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/file_calls.h"
#include "files/file_system_wrapper.h"

namespace korvat::tests {

class fake_file_system : public file_system_wrapper {
public:
    explicit fake_file_system(std::string bytes = {});
    static fake_file_system passing_to(file_system& inner) { return fake_file_system(&inner); }
    // A copy has a memory file of its own, and counts from where this one is.
    fake_file_system(const fake_file_system& other);
    fake_file_system& operator=(const fake_file_system&) = delete;

    // The file in memory; unused over another file system.
    std::string input;
    std::size_t position = 0;  // of the next read in input
    std::string output;
    // The size of every write that went through, in order.
    std::vector<std::size_t> writes;

    // Fails the n-th call (from 1) of the kind, or of all calls counted
    // together. The failed call does nothing and returns error, except
    // close, which still closes (as close(2) does on Linux). Each fail_call
    // adds to the failures chosen before; a call chosen twice gives the
    // error chosen first. A kind that cannot fail (see can_fail) is refused
    // with std::invalid_argument; counted together, such a call is never
    // the one failed.
    void fail_call(std::size_t n, dos_error error, file_call kind);
    void fail_call(std::size_t n, dos_error error);

    // Runs action just before the n-th call (from 1) of the kind is made.
    void before_call(std::size_t n, file_call kind, std::function<void()> action);

    // Each read asks for at most as many bytes as most() gives at that read.
    void limit_reads(std::function<std::size_t()> most) { read_limit_ = std::move(most); }

    std::size_t calls() const { return all_calls_; }
    std::size_t calls(file_call kind) const { return counts_[index_of(kind)]; }
    // Every chosen call came; false when none was chosen.
    bool has_failed() const;

    [[nodiscard]] dos_error read(file_handle handle, std::span<char> buffer, std::size_t& got) override;
    [[nodiscard]] dos_error write(file_handle handle, std::span<const char> bytes) override;

protected:
    dos_error around(file_call call, inner_call make) override;

private:
    // The one file held in memory, in the fake's input and output.
    class memory_file : public file_system {
    public:
        explicit memory_file(fake_file_system& fake) : fake_(fake) {}
#define KORVAT_FILE_CALL_IN_MEMORY(name, result, parameters, arguments) result name parameters override;
        KORVAT_FILE_CALLS(KORVAT_FILE_CALL_IN_MEMORY)
#undef KORVAT_FILE_CALL_IN_MEMORY

    private:
        fake_file_system& fake_;
    };

    explicit fake_file_system(file_system* inner);

    // Counts the call and runs what is due before it; gives the chosen
    // error when this is a chosen call, else none.
    dos_error count(file_call kind);

    struct chosen_failure {
        std::size_t at;
        std::optional<file_call> kind;  // none: all calls counted together
        dos_error error;
        bool came = false;
    };
    struct due_action {
        std::size_t at;
        file_call kind;
        std::function<void()> action;
    };

    file_system* passing_to_ = nullptr;  // null: the file in memory
    memory_file memory_{*this};
    std::size_t all_calls_ = 0;
    std::array<std::size_t, file_call_count> counts_{};
    std::vector<chosen_failure> failures_;
    std::vector<due_action> actions_;
    std::function<std::size_t()> read_limit_;
};

}  // namespace korvat::tests
