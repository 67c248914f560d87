#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

// Beyond the renderer's sequences the terminal sends:
//   ESC [ ? 1036 s / h / r   save, set and restore xterm's metaSendsEscape,
//                            so that Alt+x arrives as ESC x and not as x+128.

namespace korvat {

namespace {

constexpr int input = STDIN_FILENO;
constexpr int output = STDOUT_FILENO;
constexpr std::string_view start_sequence = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view end_sequence = "\x1b[?1036r";
// For the exits that skip the destructor: below the 80x25 area, whatever
// the screen showed, with the cursor back.
constexpr char emergency_sequence[] = "\x1b[0m\x1b[25;1H\r\n\x1b[0 q\x1b[?25h\x1b[?1036r";

constexpr std::array<int, 4> fatal_signals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// What a signal handler needs to put the terminal back. Process-wide, since
// signal handlers and atexit cannot reach an object.
struct saved_terminal {
    termios original{};
    volatile sig_atomic_t raw = 0;
    volatile sig_atomic_t resized = 0;
    int wake_pipe[2] = {-1, -1};
    bool owned = false;
    bool atexit_registered = false;
    std::array<struct sigaction, fatal_signals.size()> old_fatal{};
    struct sigaction old_winch{};
    struct sigaction old_xfsz{};
};
saved_terminal saved;

// Async-signal-safe: write(2) and tcsetattr(3) only.
void restore_now() {
    if (!saved.raw) return;
    saved.raw = 0;
    ssize_t ignored = write(output, emergency_sequence, sizeof emergency_sequence - 1);
    (void)ignored;
    tcsetattr(input, TCSADRAIN, &saved.original);
}

extern "C" void on_fatal_signal(int number) {
    restore_now();
    // Blocked while this handler runs: delivered with the default action
    // as soon as it returns, so the parent sees the real cause.
    signal(number, SIG_DFL);
    raise(number);
}

extern "C" void on_resize(int) {
    int saved_errno = errno;
    saved.resized = 1;
    char byte = 1;
    ssize_t ignored = write(saved.wake_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

extern "C" void restore_at_exit() { restore_now(); }

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

void enter_raw_mode() {
    if (tcgetattr(input, &saved.original) != 0) fail("tcgetattr");
    termios raw = saved.original;
    // Input: no CR to NL (Enter stays 13), no flow control (Ctrl-S and
    // Ctrl-Q are keys), no break signal, parity check or 8th-bit strip.
    raw.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    // Output: sent as written; the renderer positions the cursor itself.
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_cflag |= CS8;
    // Local: no echo, no line editing, no Ctrl-V, and Ctrl-C, Ctrl-\ and
    // Ctrl-Z arrive as keys instead of signals.
    raw.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN | ISIG);
    // Reads return what is there; poll(2) does the waiting.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // TCSADRAIN, not TCSAFLUSH: keys typed ahead must stay and wait.
    if (tcsetattr(input, TCSADRAIN, &raw) != 0) fail("tcsetattr");
    saved.raw = 1;
}

void claim_signals() {
    struct sigaction action{};
    action.sa_handler = on_fatal_signal;
    sigfillset(&action.sa_mask);
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        sigaction(fatal_signals[i], &action, &saved.old_fatal[i]);
    struct sigaction winch{};
    winch.sa_handler = on_resize;
    winch.sa_flags = SA_RESTART;
    sigemptyset(&winch.sa_mask);
    sigaction(SIGWINCH, &winch, &saved.old_winch);
    // A write past the file-size limit then fails with EFBIG instead of
    // ending the program with the files half written.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved.old_xfsz);
}

void release_signals() {
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        sigaction(fatal_signals[i], &saved.old_fatal[i], nullptr);
    sigaction(SIGWINCH, &saved.old_winch, nullptr);
    sigaction(SIGXFSZ, &saved.old_xfsz, nullptr);
}

terminal_size read_size() {
    winsize size{};
    if (ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
    return {size.ws_row, size.ws_col};
}

void drain_wake_pipe() {
    char bytes[64];
    while (read(saved.wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int check_terminal(std::string_view program) {
    if (isatty(input) && isatty(output)) return 0;
    std::fprintf(stderr, "%.*s: standard input and output must be a terminal\n",
                 static_cast<int>(program.size()), program.data());
    return 1;
}

terminal::terminal(const screen& display) : display_(display) {
    if (saved.owned) throw std::logic_error("the terminal has an owner already");
    if (pipe2(saved.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) fail("pipe2");
    if (!saved.atexit_registered) saved.atexit_registered = std::atexit(restore_at_exit) == 0;
    // The handlers first: no moment in raw mode without them.
    claim_signals();
    try {
        enter_raw_mode();
    } catch (...) {
        release_signals();
        close(saved.wake_pipe[0]);
        close(saved.wake_pipe[1]);
        throw;
    }
    saved.owned = true;
    read_waiting(true);
    size_ = read_size();
    send(start_sequence);
    render();
}

terminal::~terminal() {
    render();
    std::string last = renderer_.leave(display_);
    last += end_sequence;
    send(last);
    if (saved.raw) tcsetattr(input, TCSADRAIN, &saved.original);
    saved.raw = 0;
    release_signals();
    close(saved.wake_pipe[0]);
    close(saved.wake_pipe[1]);
    saved.wake_pipe[0] = saved.wake_pipe[1] = -1;
    saved.owned = false;
}

void terminal::render() { send(renderer_.frame(display_, size_)); }

std::string terminal::poll_key() {
    check_resize();
    render();
    read_waiting();
    flush_if_timed_out();
    return decoder_.next_key();
}

void terminal::wait_for_key() {
    for (;;) {
        check_resize();
        render();
        read_waiting();
        flush_if_timed_out();
        if (decoder_.has_key()) return;
        int timeout_ms = -1;
        if (decoder_.waiting()) {
            auto left = escape_timeout - (std::chrono::steady_clock::now() - last_byte_);
            timeout_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            timeout_ms = std::max(timeout_ms, 1);
        }
        wait_for_input(timeout_ms);
    }
}

void terminal::discard_keys() {
    tcflush(input, TCIFLUSH);
    read_waiting();
    decoder_.reset();
}

void terminal::pause(std::chrono::milliseconds duration) {
    auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        check_resize();
        render();
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd wake{saved.wake_pipe[0], POLLIN, 0};
        if (poll(&wake, 1, static_cast<int>(left.count())) > 0) drain_wake_pipe();
    }
}

void terminal::read_waiting(bool typed_before_raw_mode) {
    // Keys typed before raw mode went through the line discipline, which
    // turned Enter into 10 under ICRNL.
    bool undo_icrnl = typed_before_raw_mode && (saved.original.c_iflag & ICRNL) != 0;
    for (;;) {
        pollfd in{input, POLLIN, 0};
        if (poll(&in, 1, 0) <= 0) return;
        if ((in.revents & POLLIN) == 0) {
            if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) raise(SIGHUP);  // the terminal is gone
            return;
        }
        char bytes[256];
        ssize_t count = read(input, bytes, sizeof bytes);
        if (count == 0) raise(SIGHUP);
        if (count <= 0) return;
        if (undo_icrnl) std::replace(bytes, bytes + count, '\n', '\r');
        decoder_.feed({bytes, static_cast<std::size_t>(count)});
        last_byte_ = std::chrono::steady_clock::now();
    }
}

bool terminal::wait_for_input(int timeout_ms) {
    std::array<pollfd, 2> fds = {{{input, POLLIN, 0}, {saved.wake_pipe[0], POLLIN, 0}}};
    int ready = poll(fds.data(), fds.size(), timeout_ms);
    if (ready > 0 && (fds[1].revents & POLLIN)) drain_wake_pipe();
    return ready != 0;
}

void terminal::check_resize() {
    if (!saved.resized) return;
    saved.resized = 0;
    size_ = read_size();
    renderer_.redraw_all();
}

void terminal::flush_if_timed_out() {
    if (decoder_.waiting() && std::chrono::steady_clock::now() - last_byte_ >= escape_timeout)
        decoder_.timeout();
}

void terminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(output, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nothing more can reach the terminal
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace korvat
