#pragma once
// The console the rest of the program talks to: the screen model and the
// keyboard, with the prompted line input. Only input_answer can end the
// program early: Ctrl-C throws program_break after the break dialogue.
//
// The console alone decides when a frame goes out. Before it waits for a
// key it draws what changed, so that what the user waits at is on the
// screen; a key that is waiting already is taken without a frame, so that
// answers typed ahead cost no screen work, unless the last frame is old
// enough that the screen would look stuck (screen_output::frame_due).

#include <chrono>
#include <cstdint>
#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "console/screen_output.h"

namespace korvat {

struct entry_view;
struct line_entry;

// The user ended the program with Ctrl-C; the run ends with this status.
struct program_break {
    int exit_status = 0;
};

class console {
public:
    console(screen& display, key_source& keys) : console(display, keys, undrawn_) {}
    console(screen& display, key_source& keys, screen_output& output)
        : display_(display), keys_(keys), output_(output) {}

    screen& display() { return display_; }

    void move_cursor(int row, int column) { display_.move_cursor(row, column); }
    void write_text(std::string_view text) { display_.write_text(text); }
    void write_line(std::string_view text) { display_.write_line(text); }
    void clear_screen() { display_.clear_screen(); }
    void clear_question_area() { display_.clear_question_area(); }

    // What has been written goes out now, before long work that waits for
    // no key; the work calls refresh_if_due() as it goes, which draws a few
    // times a second at most and is cheap enough to call for every line.
    void refresh() { output_.draw(); }
    void refresh_if_due();

    // At once: "", one byte, or 0 and a scan code. The cursor is hidden.
    std::string poll_key();

    // The next key, whatever it is, sleeping until one comes. The cursor is hidden.
    std::string wait_key();

    // "? ", one edited line, one item taken from it; "Redo from start" for
    // anything but exactly one item. The cursor shows only while it waits for
    // a key (underline: overwrite, block: insert). Throws program_break on
    // Ctrl-C after the break dialogue; what a key source throws passes.
    std::string input_answer();

private:
    enum class when_none : std::uint8_t { give_none, wait };

    std::string take_key(when_none none);
    void pause(std::chrono::milliseconds duration);
    std::string edit_line();
    [[noreturn]] void break_program(const entry_view& view, const line_entry& entry);

    no_screen_output undrawn_;
    screen& display_;
    key_source& keys_;
    screen_output& output_;
    unsigned unpaced_calls_ = 0;
};

}  // namespace korvat
