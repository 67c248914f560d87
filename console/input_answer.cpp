// The prompted line input: "? ", the line editor, one item from the line,
// and the break dialogue of Ctrl-C.

#include <chrono>

#include "console/answer_item.h"
#include "console/console.h"
#include "console/entry_display.h"
#include "console/line_editor.h"

namespace korvat {
namespace {

// Hides the cursor however the input ends, Ctrl-C and a failing keyboard included.
class cursor_hider {
public:
    explicit cursor_hider(screen& display) : display_(display) {}
    ~cursor_hider() { display_.hide_cursor(); }
    cursor_hider(const cursor_hider&) = delete;
    cursor_hider& operator=(const cursor_hider&) = delete;

private:
    screen& display_;
};

}  // namespace

// "*Break*" behind the entry, then one key without echo; ends the program.
void console::break_program(const entry_view& view, const line_entry& entry) {
    move_behind_entry(display_, view, entry);
    keys_.discard_keys();
    display_.write_text("*Break*");
    display_.line_end();
    display_.write_text("Hit any key to return to system");
    display_.hide_cursor();
    pause(std::chrono::milliseconds(500));
    keys_.discard_keys();
    take_key(when_none::wait);
    display_.line_end();
    throw program_break{0};
}

// Edits one line from the cursor until Enter; the cursor ends behind it.
std::string console::edit_line() {
    line_entry entry;
    entry_view view = begin_entry_view(display_);
    for (;;) {
        redraw_entry(display_, view, entry);
        display_.show_cursor(entry.insert_mode ? cursor_shape::block : cursor_shape::underline);
        switch (apply_key(entry, take_key(when_none::wait))) {
            case key_outcome::enter: move_behind_entry(display_, view, entry); return entry.text;
            case key_outcome::interrupt: break_program(view, entry);
            case key_outcome::bell: display_.ring_bell(); break;
            case key_outcome::edited:
            case key_outcome::ignored: break;
        }
    }
}

std::string console::input_answer() {
    cursor_hider hide_when_done(display_);
    for (;;) {
        // No fit test: the question mark stays behind the caller's prompt.
        display_.put_glyph('?');
        display_.put_glyph(' ');
        const std::string line = edit_line();
        display_.line_end();
        answer_item item = take_answer_item(line);
        if (!item.refused) return std::move(item.text);
        display_.line_end();
        display_.write_text("Redo from start");
        display_.line_end();
    }
}

}  // namespace korvat
