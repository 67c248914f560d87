#pragma once
// The console the rest of the program talks to: the screen model and the
// keyboard, with the prompted line input. Only input_answer can end the
// program early: Ctrl-C throws program_break after the break dialogue.

#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "console/screen_output.h"

namespace korvat {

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

    // What has been written reaches the terminal now, not only when the
    // program next waits for a key; long work calls refresh_if_due() as it
    // goes, which draws a few times a second at most.
    void refresh() { output_.draw_now(); }
    void refresh_if_due() { output_.draw_if_due(); }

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
    no_screen_output undrawn_;
    screen& display_;
    key_source& keys_;
    screen_output& output_;
};

}  // namespace korvat
