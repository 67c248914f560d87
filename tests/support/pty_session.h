#pragma once
// A program run in a pseudo-terminal of 80x25 that this process plays the
// terminal for: keys go in as the raw bytes a terminal would send, and what
// the program writes is fed into a vt_screen. No terminal emulator or
// multiplexer stands between, so the bytes of any terminal family can be
// tried under any TERM. Every wait has a deadline: a test waiting for a
// screen that never comes fails, it does not hang.

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/vt_screen.h"

namespace korvat::tests {

class pty_session {
public:
    static constexpr std::chrono::milliseconds default_deadline{10000};

    // Starts the program (argv[0] is its path, no shell between) in the
    // directory with TERM set to term, LC_ALL to locale and the rest of the
    // environment as this process has it. Throws std::runtime_error when no
    // pseudo-terminal or process can be made; a program that cannot be
    // started exits 127.
    pty_session(const std::vector<std::string>& argv, const std::filesystem::path& directory, std::string_view term,
                std::string_view locale = "C.UTF-8");
    ~pty_session();  // kills the program if it still runs
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    // The bytes as the terminal sends them for keys, in one write.
    void send(std::string_view bytes);

    // Sends the signal to the program.
    void signal(int number) const;

    // Reads what the program has written until the screen shows the text
    // somewhere, or the line (1 to 25) holds exactly the text; false at the
    // deadline.
    bool wait_for_text(std::string_view text, std::chrono::milliseconds deadline = default_deadline);
    bool wait_for_line(int line, std::string_view text, std::chrono::milliseconds deadline = default_deadline);
    // Reads until the screen passes the test; false at the deadline.
    bool wait_until(const std::function<bool(const vt_screen&)>& done,
                    std::chrono::milliseconds deadline = default_deadline);

    // The exit status once the program has ended and its last output has
    // been read; none at the deadline or when a signal ended it.
    std::optional<int> wait_for_exit(std::chrono::milliseconds deadline = default_deadline);

    // The screen as rebuilt from the output read so far.
    const vt_screen& screen() const { return screen_; }

    // Every byte the program has written, as read so far.
    const std::string& output() const { return output_; }

private:
    template <typename Done>
    bool read_until(std::chrono::milliseconds deadline, Done done);
    bool read_available(int timeout_ms);  // false: nothing more will come
    void reap(int options);

    int master_ = -1;
    pid_t child_ = -1;
    bool output_ended_ = false;
    std::optional<int> status_;  // once reaped: the exit code, or -1 for a signal
    vt_screen screen_;
    std::string output_;
};

}  // namespace korvat::tests
