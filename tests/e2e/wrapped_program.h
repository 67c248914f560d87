#pragma once
// A converter started in tmux inside a small shell wrapper that records
// what the program cannot tell once it is gone: the terminal settings
// before and after it (stty -g), its process id and its exit status. The
// records go to a directory of their own, so the program's directory holds
// only the files under test.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace korvat::tests {

// Polls until the test holds; false at the deadline.
template <typename Test>
bool eventually(Test test, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!test()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class wrapped_program {
public:
    // limits: shell commands run before the program, e.g. "ulimit -f 2048".
    wrapped_program(const std::string& program, const std::filesystem::path& directory, const std::string& limits = "",
                    const std::string& runner = "")
        : session_(command(program, limits, runner), directory) {}

    tmux_session& term() { return session_; }

    pid_t pid() const {
        std::string text;
        eventually([&] { return !(text = file_text(records_ / "pid")).empty(); });
        return static_cast<pid_t>(std::stol(text.empty() ? "0" : text));
    }
    void signal(int number) const { ASSERT_EQ(::kill(pid(), number), 0); }

    // The program's exit status as the shell saw it (128 + n for signal n),
    // once the wrapper has recorded the terminal after it; -1 at the deadline.
    int wait_for_end() const {
        if (!eventually([&] { return !file_text(records_ / "after").empty(); })) return -1;
        return std::stoi(file_text(records_ / "status"));
    }
    std::string settings_before() const { return file_text(records_ / "before"); }
    std::string settings_after() const { return file_text(records_ / "after"); }

private:
    std::string command(const std::string& program, const std::string& limits, const std::string& runner) const {
        const std::string r = records_.path().string();
        // The inner shell writes its own id and becomes the program. The
        // outer one stays, so that tmux keeps the pane alive to be asked
        // about its cursor; the session's end takes it away.
        return "stty -g > '" + r + "/before'; sh -c '" + (limits.empty() ? "" : limits + "; ") + "echo $$ > " + r +
               "/pid; exec " + runner + " " + program + "'; echo $? > '" + r + "/status'; stty -g > '" + r +
               "/after'; sleep 600";
    }

    temp_dir records_;
    tmux_session session_;
};

}  // namespace korvat::tests
