/*
 * Drives a tmux server by running the tmux program once for each request and reading what it
 * prints. The constructor starts the server on a socket in its own temporary directory, and the
 * methods go through tmux(), which adds that socket and turns a failed run into an exception. The
 * waits build on poll_until, which asks again at short intervals, so each look at the pane is a
 * fresh tmux process.
 */
#include "tests/support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace korvat::tests {

namespace {

constexpr std::chrono::milliseconds poll_interval{20};

struct run_result {
    int status = -1;
    std::string output;
};

// Runs the program with the arguments as they stand, no shell between.
run_result run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // execvp wants char* but does not write to the strings; the pointers stay good because
    // arguments outlives the call.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        // Errors share the pipe with normal output, so tmux's own complaint ends up in the
        // exception's message.
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves alone the stdio buffers copied from the
        // parent, which exit would flush a second time; 127 is also the shell's status for a
        // command not found.
        _exit(127);
    }
    // The parent must drop its writing end, or read would never report the end of the output.
    close(out[1]);
    run_result result;
    std::array<char, 4096> buffer;
    for (;;) {
        ssize_t count = read(out[0], buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        result.output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(out[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never end, and
    // waitpid would wait for it forever.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

template <typename Done>
bool poll_until(std::chrono::milliseconds deadline, Done done) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Tested before the clock, so the condition is tried at least once even with a deadline of
        // zero. A slow condition or the last sleep can carry the wait somewhat past the deadline.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

}  // namespace

// server_dir_ must be declared before socket_, as members are initialised in that order and the
// socket's path is built from the directory.
tmux_session::tmux_session(const std::string& command, const std::filesystem::path& directory, std::string_view term)
    : socket_((server_dir_.path() / "tmux.socket").string()) {
    // No status line, so that the pane is the whole 80x25 window.
    server_dir_.write_file("tmux.conf",
                           "set -g status off\n"
                           "set -g remain-on-exit on\n"
                           "set -g history-limit 0\n");
    // A UTF-8 locale whatever this process runs under, as the tests expect.
    const std::string pane_command = "export TERM=" + shell_quoted(term) + " LC_ALL=C.UTF-8; " + command;
    // The -f option puts this configuration in place of the user's own, which could change the
    // size or look of the pane.
    tmux({"-f", (server_dir_.path() / "tmux.conf").string(), "new-session", "-d", "-s", "main", "-x", "80", "-y", "25",
          "-c", directory.string(), pane_command});
}

tmux_session::~tmux_session() {
    try {
        // The members are destroyed after this body, so the socket's directory still exists when
        // the server is told to stop.
        run({"tmux", "-S", socket_, "kill-server"});
    } catch (...) {
        // The server may be gone already; the directory goes either way.
    }
}

std::string tmux_session::tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
    run_result result = run(arguments);
    if (result.status != 0) {
        std::ostringstream message;
        for (const std::string& a : arguments) message << a << ' ';
        message << "failed: " << result.output;
        throw std::runtime_error(message.str());
    }
    return result.output;
}

void tmux_session::send_keys(std::initializer_list<std::string_view> keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "main"};
    for (std::string_view key : keys) arguments.emplace_back(key);
    tmux(arguments);
}

// With -l tmux does not look up key names, so "Home" is typed as four letters and not as the key.
void tmux_session::send_text(std::string_view text) { tmux({"send-keys", "-t", "main", "-l", std::string(text)}); }

std::vector<std::string> tmux_session::capture() const {
    std::istringstream text(tmux({"capture-pane", "-p", "-t", "main"}));
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 25 && std::getline(text, line)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    lines.resize(25);
    return lines;
}

std::string tmux_session::screen_text() const {
    std::string joined;
    int number = 1;
    for (const std::string& line : capture()) {
        joined += (number < 10 ? " " : "") + std::to_string(number) + "|" + line + "\n";
        ++number;
    }
    return joined;
}

bool tmux_session::wait_for_text(std::string_view text, std::chrono::milliseconds deadline) const {
    return poll_until(deadline, [&] {
        for (const std::string& line : capture())
            if (line.find(text) != std::string::npos) return true;
        return false;
    });
}

bool tmux_session::wait_for_line(int line, std::string_view text, std::chrono::milliseconds deadline) const {
    return poll_until(deadline, [&] { return capture()[static_cast<std::size_t>(line - 1)] == text; });
}

std::optional<int> tmux_session::wait_for_exit(std::chrono::milliseconds deadline) const {
    std::optional<int> status;
    poll_until(deadline, [&] {
        // The pane may be reported dead a moment before its status is.
        std::string reply = query("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}");
        std::size_t first = reply.find(':');
        std::size_t second = reply.find(':', first + 1);
        // While the command runs the first field is not 1, and polling goes on.
        if (reply.compare(0, first, "1") != 0 || second == std::string::npos) return false;
        std::string code = reply.substr(first + 1, second - first - 1);
        std::string signal = reply.substr(second + 1);
        if (!code.empty()) status = std::stoi(code);
        // "1:3:" gives status 3. "1::15" ends the wait with no status, as a signal ended the
        // command. "1::" has neither yet, so it is asked again.
        return !code.empty() || !signal.empty();
    });
    return status;
}

std::string tmux_session::query(std::string_view format) const {
    std::string reply = tmux({"display-message", "-p", "-t", "main", std::string(format)});
    // display-message ends its reply with a newline, which would spoil comparisons and the split
    // in wait_for_exit.
    if (!reply.empty() && reply.back() == '\n') reply.pop_back();
    return reply;
}

void tmux_session::resize(int rows, int columns) {
    tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

}  // namespace korvat::tests
