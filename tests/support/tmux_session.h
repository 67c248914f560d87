#pragma once
// A program run in a real terminal: a detached tmux session of exactly
// 80x25 on a private server socket, so that tests can run side by side.
// Every wait has a deadline; a test that waits for a screen that never
// comes fails, it does not hang.

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace korvat::tests {

class tmux_session {
public:
    static constexpr std::chrono::milliseconds default_deadline{10000};

    // Starts the shell command in directory with TERM set to term and LC_ALL
    // to C.UTF-8. The pane stays after the command ends, so that its exit
    // status can be read.
    // Throws std::runtime_error when tmux cannot start the session.
    tmux_session(const std::string& command, const std::filesystem::path& directory,
                 std::string_view term = "screen-256color");
    ~tmux_session();  // kills the session and its server
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;

    // tmux key names, each sent as its key: "Home", "C-Left", "Escape", "a".
    void send_keys(std::initializer_list<std::string_view> keys);

    // The text typed as it stands, byte for byte.
    void send_text(std::string_view text);

    // The pane as 25 lines of UTF-8 text, blanks at the ends cut off.
    std::vector<std::string> capture() const;
    std::string screen_text() const;  // the 25 lines joined, for messages

    // Polls the pane until it shows the text; false at the deadline.
    bool wait_for_text(std::string_view text, std::chrono::milliseconds deadline = default_deadline) const;

    // Polls until the line of the pane (1 to 25) holds exactly the text.
    bool wait_for_line(int line, std::string_view text, std::chrono::milliseconds deadline = default_deadline) const;

    // The exit status of the command once it has ended; none at the deadline
    // or when a signal ended it.
    std::optional<int> wait_for_exit(std::chrono::milliseconds deadline = default_deadline) const;

    // A tmux format expanded for the pane, e.g. "#{cursor_flag}".
    std::string query(std::string_view format) const;

    // Changes the size of the pane, as a user resizing the window would.
    void resize(int rows, int columns);

private:
    std::string tmux(std::vector<std::string> arguments) const;

    temp_dir server_dir_;
    std::string socket_;
};

}  // namespace korvat::tests
