/*
 * Runs a program on a pseudo-terminal and rebuilds its screen from what it writes. The constructor
 * forks the program, send writes keys to the master end, and the waits share read_until, which
 * tests a condition, reads a little output and tests again until the deadline. Output is read only
 * during a wait, so the screen and the saved bytes stand still between waits. reap records the
 * exit status once, and a set status_ stops further signals to the process number.
 */
#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace korvat::tests {

namespace {

// The longest single poll, so a condition that does not depend on output, such as the program's
// exit, is still tested about every 50 ms.
constexpr std::chrono::milliseconds read_slice{50};

bool names_variable(std::string_view entry, std::string_view name) {
    // The size test keeps entry[name.size()] in range, and the '=' test keeps longer names apart:
    // TERM matches "TERM=xterm" but not "TERMINFO=/x".
    return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
}

// This process's environment with TERM and LC_ALL replaced; the size comes
// from the pseudo-terminal alone, so LINES and COLUMNS go.
std::vector<std::string> environment_with(std::string_view term, std::string_view locale) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view e = *entry;
        bool replaced = false;
        for (std::string_view name : {"TERM", "LC_ALL", "LINES", "COLUMNS"})
            replaced = replaced || names_variable(e, name);
        if (!replaced) result.emplace_back(e);
    }
    result.push_back("TERM=" + std::string(term));
    result.push_back("LC_ALL=" + std::string(locale));
    return result;
}

// The pointers lead into texts, which must stay alive and unchanged until execve. The extra null
// marks the end of the list for it.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& t : texts) result.push_back(t.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

pty_session::pty_session(const std::vector<std::string>& argv, const std::filesystem::path& directory,
                         std::string_view term, std::string_view locale) {
    if (argv.empty()) throw std::runtime_error("pty_session: no program");
    // Everything the child needs is made before the fork: after it, only
    // chdir and execve.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = environment_with(term, locale);
    std::vector<char*> argument_pointers = pointers(arguments);
    std::vector<char*> environment_pointers = pointers(environment);
    std::string where = directory.string();

    winsize size{};
    size.ws_row = vt_screen::rows;
    size.ws_col = vt_screen::columns;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) throw std::runtime_error("pty_session: forkpty failed");
    if (child_ == 0) {
        if (chdir(where.c_str()) == 0)
            execve(argument_pointers[0], argument_pointers.data(), environment_pointers.data());
        // Reached when chdir or execve fails. _exit ends the child without running the exit
        // handlers or flushing the stdio buffers it copied from the test process.
        _exit(127);
    }
    // Other programs this test starts must not hold the terminal's end.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
}

pty_session::~pty_session() {
    if (child_ > 0 && !status_) {
        // SIGKILL cannot be caught, so the blocking reap that follows comes to an end and leaves
        // no zombie.
        kill(child_, SIGKILL);
        reap(0);
    }
    if (master_ >= 0) close(master_);
}

void pty_session::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the program is gone; the next wait tells
        // write may take only the front of the bytes, so the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void pty_session::signal(int number) const {
    if (child_ > 0 && !status_) kill(child_, number);
}

bool pty_session::wait_for_text(std::string_view text, std::chrono::milliseconds deadline) {
    return read_until(deadline, [&] {
        // Each line is searched by itself, so a text that runs over the end of a line is not
        // found.
        for (const std::string& line : screen_.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    });
}

bool pty_session::wait_for_line(int line, std::string_view text, std::chrono::milliseconds deadline) {
    return read_until(deadline, [&] { return screen_.line(line) == text; });
}

bool pty_session::wait_until(const std::function<bool(const vt_screen&)>& done, std::chrono::milliseconds deadline) {
    return read_until(deadline, [&] { return done(screen_); });
}

std::optional<int> pty_session::wait_for_exit(std::chrono::milliseconds deadline) {
    read_until(deadline, [&] {
        reap(WNOHANG);
        // Both are needed: the program may be gone while its last output still waits in the
        // terminal. Reading goes on meanwhile, as a program blocked on a full terminal could not
        // exit.
        return status_ && output_ended_;
    });
    // The result of read_until is not used, so a program reaped in time gives its status even if
    // another process keeps the terminal open. Exit code 3 gives 3; death by a signal is held as
    // -1 and gives none.
    if (status_ && *status_ >= 0) return status_;
    return std::nullopt;
}

template <typename Done>
bool pty_session::read_until(std::chrono::milliseconds deadline, Done done) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Tested before the clock, so a condition that already holds succeeds even with a deadline
        // of 0.
        if (done()) return true;
        // Rounded up, so that 0.4 ms left counts as 1 and not as a deadline already passed. A
        // silent program with a deadline of 120 ms gets polls of about 50, 50 and 20.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        auto slice = std::min(left, read_slice);
        // poll would return at once on an ended terminal and the loop would spin, so it sleeps
        // instead.
        if (output_ended_)
            std::this_thread::sleep_for(std::min(slice, std::chrono::milliseconds(10)));
        else
            read_available(static_cast<int>(slice.count()));
    }
}

bool pty_session::read_available(int timeout_ms) {
    pollfd out{master_, POLLIN, 0};
    int ready = poll(&out, 1, timeout_ms);
    // A timeout or an interrupted poll only means nothing yet; output_ended_ stays false.
    if (ready <= 0) return ready == 0 || errno == EINTR;
    std::array<char, 4096> bytes;
    ssize_t count = read(master_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) return true;
    // Linux reports the last close of the program's end as EIO.
    if (count <= 0) {
        output_ended_ = true;
        return false;
    }
    screen_.feed({bytes.data(), static_cast<std::size_t>(count)});
    output_.append(bytes.data(), static_cast<std::size_t>(count));
    return true;
}

void pty_session::reap(int options) {
    // A reaped child must not be waited for again, and its status stays as first recorded.
    if (child_ <= 0 || status_) return;
    int status = 0;
    pid_t result;
    while ((result = waitpid(child_, &status, options)) < 0 && errno == EINTR) {}
    // With WNOHANG waitpid gives 0 while the child runs, which leaves status_ unset for the next
    // try.
    if (result == child_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace korvat::tests
