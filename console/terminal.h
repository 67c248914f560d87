#pragma once
// The one owner of the real terminal. Making it puts the terminal in raw
// mode and clears it; every way out puts it back as it was: the destructor,
// exit() through atexit, and every signal whose default action ends the
// program (SIGTERM, SIGINT, SIGABRT, SIGSEGV, SIGXCPU, ...), after which the
// signal ends the program as it would have. SIGTSTP puts the terminal back
// before the program stops; SIGCONT takes it again and draws the whole
// screen. Started in the background, the program stops until it is brought
// to the foreground, before it touches the terminal.
//
// The program draws on the normal screen, not the alternate one, so that
// its last lines stay above the shell prompt as they did on DOS. After a
// normal end the prompt follows on the row of the cursor, behind the last
// line end; when an exception ends the program it follows below the last
// text of the screen (renderer::leave).
//
// The glyphs go out, and typed characters come in, in the character set of
// the user's locale, read once when the terminal is made
// (glyph_encoding::for_locale).
//
// Keys are read as a key_source: the bytes are decoded as they come, and a
// partial escape sequence is taken as final after escape_timeout. While the
// window is smaller than 80x25 the screen cannot be seen: keys are kept and
// given out only once it is large enough again. Frames go out as a
// screen_output, when the console hands them; only making the terminal and
// putting it back draw of their own accord.

#include <chrono>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/key_source.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "console/screen_output.h"

namespace korvat {

// Call first: 0 when standard input and output are both terminals;
// otherwise writes "<program>: standard input and output must be a terminal"
// on standard error and gives the exit status 1.
int check_terminal(std::string_view program);

class terminal : public key_source, public screen_output {
public:
    static constexpr std::chrono::milliseconds escape_timeout{30};
    // How old a frame may grow while the program works, or takes keys typed
    // ahead, without waiting.
    static constexpr std::chrono::milliseconds refresh_interval{200};

    // Claims the signals, waits to be in the foreground, enters raw mode on
    // standard input and clears the screen. Throws std::system_error when
    // the terminal cannot be set up, std::logic_error when a terminal object
    // exists already.
    explicit terminal(const screen& display);
    ~terminal() override;
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    std::string poll_key() override;  // never blocks
    void wait_for_key() override;     // sleeps in poll(2)
    void discard_keys() override;
    std::chrono::milliseconds pause(std::chrono::milliseconds duration) override;
    void draw() override;
    bool frame_due() const override;

private:
    void read_waiting();
    bool wait_for_input(int timeout_ms);  // false: timed out
    void check_events();                  // a resize, or a return from a stop
    bool keys_held() const { return too_small(size_); }
    void flush_if_timed_out();
    void render();
    void send(std::string_view bytes);

    const screen& display_;
    renderer renderer_;
    key_decoder decoder_;
    terminal_size size_;
    std::chrono::steady_clock::time_point last_byte_{};
    std::chrono::steady_clock::time_point last_frame_{};
    bool redraw_pending_ = false;  // resized or continued: the next frame draws all
};

}  // namespace korvat
