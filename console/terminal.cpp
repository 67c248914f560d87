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
#include <exception>
#include <stdexcept>
#include <system_error>

#include "console/terminal_sequences.h"
#include "console/terminal_write.h"

namespace korvat {

namespace {

constexpr int input = STDIN_FILENO;
constexpr int output = STDOUT_FILENO;

// Alt+x as ESC x from now on, the setting of before kept for the end.
std::string start_sequence() {
    return std::string(sequence::save_meta_sends_escape) + std::string(sequence::set_meta_sends_escape);
}

// For the exits that skip the destructor, and before a stop: below the
// 80x25 area, whatever the screen showed, with the cursor back, and ASCII
// in force where a frame cut short may have left the line-drawing set: the
// last part, left off for a UTF-8 terminal, which is never switched. Joined
// when the program is compiled, since a signal handler may not build a string.
constexpr std::array<std::string_view, 7> emergency_parts = {
    sequence::normal_colours, sequence::cursor_to_row_25,          sequence::next_line, sequence::default_cursor_shape,
    sequence::show_cursor,    sequence::restore_meta_sends_escape, sequence::ascii_set,
};
constexpr std::size_t emergency_size = [] {
    std::size_t size = 0;
    for (std::string_view part : emergency_parts) size += part.size();
    return size;
}();
constexpr std::array<char, emergency_size> emergency_sequence = [] {
    std::array<char, emergency_size> bytes{};
    std::size_t at = 0;
    for (std::string_view part : emergency_parts)
        for (char byte : part) bytes[at++] = byte;
    return bytes;
}();

// Every signal whose default action ends the process, but SIGKILL, which
// cannot be caught, and SIGXFSZ, which is ignored (claim_signals). The
// real-time signals are added at run time.
constexpr std::array fatal_signals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// What a signal handler needs to put the terminal back. Process-wide, since
// signal handlers and atexit cannot reach an object.
struct saved_terminal {
    termios original{};
    termios raw_settings{};
    volatile sig_atomic_t raw = 0;
    volatile sig_atomic_t character_sets_switched = 0;  // the terminal is not UTF-8
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    int wake_pipe[2] = {-1, -1};
    bool owned = false;
    bool atexit_registered = false;
    std::array<bool, NSIG> claimed{};
    std::array<struct sigaction, NSIG> old_actions{};
};
saved_terminal saved;

// A stack overflow must still reach the handler that restores the terminal.
alignas(16) char alternate_stack[64 * 1024];

// Async-signal-safe: write(2), poll(2) and tcsetattr(3) only.
void restore_now() {
    if (!saved.raw) return;
    saved.raw = 0;
    const std::size_t size =
        saved.character_sets_switched ? emergency_size : emergency_size - sequence::ascii_set.size();
    write_all(output, {emergency_sequence.data(), size});
    tcsetattr(input, TCSADRAIN, &saved.original);
}

void wake_main_loop() {
    char byte = 1;
    ssize_t ignored = write(saved.wake_pipe[1], &byte, 1);
    (void)ignored;
}

extern "C" void on_fatal_signal(int number) {
    restore_now();
    // Blocked while this handler runs: delivered with the default action
    // as soon as it returns (or, for a fault, when the instruction runs
    // again), so the parent sees the real cause.
    signal(number, SIG_DFL);
    raise(number);
}

// The terminal as it was, then the stop itself; the main loop takes the
// terminal back when the program goes on (check_events).
extern "C" void on_stop(int) {
    int saved_errno = errno;
    restore_now();
    struct sigaction ours {};
    sigaction(SIGTSTP, nullptr, &ours);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop{};
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    saved.continued = 1;
    wake_main_loop();
    errno = saved_errno;
}

// Also after SIGSTOP, which cannot be caught: whatever the shell drew meanwhile
// is drawn over.
extern "C" void on_continue(int) {
    int saved_errno = errno;
    saved.continued = 1;
    wake_main_loop();
    errno = saved_errno;
}

extern "C" void on_resize(int) {
    int saved_errno = errno;
    saved.resized = 1;
    wake_main_loop();
    errno = saved_errno;
}

extern "C" void restore_at_exit() { restore_now(); }

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Started in the background (`korvat &`), the program would change the
// terminal under the shell and draw over its lines: it stops itself until it
// is in the foreground, as the shell's job control expects. Where SIGTTIN is
// ignored nothing could bring it back, so it goes on.
void wait_until_foreground() {
    for (;;) {
        pid_t foreground = tcgetpgrp(input);
        if (foreground < 0 || foreground == getpgrp()) return;
        struct sigaction current {};
        sigaction(SIGTTIN, nullptr, &current);
        if (current.sa_handler == SIG_IGN) return;
        raise(SIGTTIN);
    }
}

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
    saved.raw_settings = raw;
    // TCSADRAIN, not TCSAFLUSH: keys typed ahead must stay and wait.
    saved.raw = 1;
    if (tcsetattr(input, TCSADRAIN, &raw) != 0) {
        saved.raw = 0;
        fail("tcsetattr");
    }
}

// Back from a stop: raw mode again, with the settings made at the start.
void reenter_raw_mode() {
    saved.raw = 1;
    if (tcsetattr(input, TCSADRAIN, &saved.raw_settings) != 0) saved.raw = 0;
}

void claim(int number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    if (sigaction(number, &action, &saved.old_actions[static_cast<std::size_t>(number)]) != 0) return;
    saved.claimed[static_cast<std::size_t>(number)] = true;
    // A signal the program was started to ignore (nohup) stays ignored.
    if (saved.old_actions[static_cast<std::size_t>(number)].sa_handler == SIG_IGN && handler != SIG_IGN)
        signal(number, SIG_IGN);
}

void use_alternate_stack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;  // one is there
    stack_t ours{};
    ours.ss_sp = alternate_stack;
    ours.ss_size = sizeof alternate_stack;
    sigaltstack(&ours, nullptr);
}

void claim_signals() {
    use_alternate_stack();
    for (int number : fatal_signals) claim(number, on_fatal_signal, SA_ONSTACK);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) claim(number, on_fatal_signal, SA_ONSTACK);
    claim(SIGTSTP, on_stop, SA_RESTART);
    claim(SIGCONT, on_continue, SA_RESTART);
    claim(SIGWINCH, on_resize, SA_RESTART);
    // A write past the file-size limit then fails with EFBIG instead of
    // ending the program with the files half written.
    claim(SIGXFSZ, SIG_IGN, 0);
}

void release_signals() {
    for (std::size_t number = 0; number < saved.claimed.size(); ++number) {
        if (!saved.claimed[number]) continue;
        sigaction(static_cast<int>(number), &saved.old_actions[number], nullptr);
        saved.claimed[number] = false;
    }
}

terminal_size read_size() {
    winsize size{};
    if (ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
    return {size.ws_row, size.ws_col};
}

void drain_wake_pipe() {
    char bytes[64];
    while (read(saved.wake_pipe[0], bytes, sizeof bytes) > 0) {}
}

}  // namespace

int check_terminal(std::string_view program) {
    if (isatty(input) && isatty(output)) return 0;
    std::fprintf(stderr, "%.*s: standard input and output must be a terminal\n", static_cast<int>(program.size()),
                 program.data());
    return 1;
}

terminal::terminal(const screen& display)
    : display_(display), renderer_(glyph_encoding::for_locale()), decoder_(renderer_.encoding()) {
    if (saved.owned) throw std::logic_error("the terminal has an owner already");
    if (pipe2(saved.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) fail("pipe2");
    if (!saved.atexit_registered) saved.atexit_registered = std::atexit(restore_at_exit) == 0;
    // The handlers first: no moment in raw mode without them.
    claim_signals();
    try {
        wait_until_foreground();
        enter_raw_mode();
    } catch (...) {
        release_signals();
        close(saved.wake_pipe[0]);
        close(saved.wake_pipe[1]);
        throw;
    }
    saved.owned = true;
    saved.character_sets_switched = renderer_.encoding().utf8() ? 0 : 1;
    read_waiting();
    size_ = read_size();
    send(start_sequence());
    render();
}

terminal::~terminal() {
    render();
    // A normal end has made its last line end, as on DOS, and the prompt
    // belongs there; an exception may leave the cursor anywhere.
    const auto place =
        std::uncaught_exceptions() > 0 ? renderer::prompt_place::below_text : renderer::prompt_place::at_cursor;
    std::string last = renderer_.leave(display_, place);
    last += sequence::restore_meta_sends_escape;
    send(last);
    if (saved.raw) tcsetattr(input, TCSADRAIN, &saved.original);
    saved.raw = 0;
    release_signals();
    close(saved.wake_pipe[0]);
    close(saved.wake_pipe[1]);
    saved.wake_pipe[0] = saved.wake_pipe[1] = -1;
    saved.owned = false;
}

void terminal::render() {
    const std::string frame = renderer_.frame(display_, size_);
    if (!frame.empty()) send(frame);
    last_frame_ = std::chrono::steady_clock::now();
    redraw_pending_ = false;
}

void terminal::draw() {
    check_events();
    render();
}

bool terminal::frame_due() const {
    return saved.resized || saved.continued || std::chrono::steady_clock::now() - last_frame_ >= refresh_interval;
}

// The terminal is read only once the decoded keys are used up: a poll(2)
// for every key would cost more than the key itself.
std::string terminal::poll_key() {
    check_events();
    if (!decoder_.has_key() || keys_held()) {
        read_waiting();
        flush_if_timed_out();
    }
    if (decoder_.has_key() && !keys_held()) return decoder_.next_key();
    return {};
}

void terminal::wait_for_key() {
    for (;;) {
        check_events();
        if (redraw_pending_) return;
        read_waiting();
        flush_if_timed_out();
        if (decoder_.has_key() && !keys_held()) return;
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

std::chrono::milliseconds terminal::pause(std::chrono::milliseconds duration) {
    auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        check_events();
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::chrono::milliseconds{0};
        if (redraw_pending_) return left;
        pollfd wake{saved.wake_pipe[0], POLLIN, 0};
        if (poll(&wake, 1, static_cast<int>(left.count())) > 0) drain_wake_pipe();
    }
}

// Keys typed before raw mode went through the line discipline, which
// turned Enter into 10 under ICRNL; the decoder reads 10 as Enter.
void terminal::read_waiting() {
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

void terminal::check_events() {
    if (saved.continued) {
        saved.continued = 0;
        wait_until_foreground();
        reenter_raw_mode();
        send(start_sequence());
        saved.resized = 1;  // the window may have changed while the program stood
    }
    if (!saved.resized) return;
    saved.resized = 0;
    size_ = read_size();
    renderer_.redraw_all();
    redraw_pending_ = true;
}

void terminal::flush_if_timed_out() {
    if (decoder_.waiting() && std::chrono::steady_clock::now() - last_byte_ >= escape_timeout) decoder_.timeout();
}

void terminal::send(std::string_view bytes) { write_all(output, bytes); }

}  // namespace korvat
