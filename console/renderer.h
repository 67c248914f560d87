#pragma once
// Draws the screen model into the top-left 80x25 cells of a terminal. Each
// frame is the bytes that bring the terminal from the last frame to the
// model: only the changed cells, the cursor and the new bells, the glyphs in
// the terminal's encoding. The caller sends a frame with one write().
// Nothing here touches the terminal.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/glyph_encoding.h"
#include "console/screen.h"

namespace korvat {

struct terminal_size {
    int rows = screen_rows;
    int columns = screen_columns;
};

// Smaller than 80x25: the screen cannot be shown, only the notice.
inline bool too_small(terminal_size size) { return size.rows < screen_rows || size.columns < screen_columns; }

class renderer {
public:
    renderer() = default;  // for a UTF-8 terminal
    explicit renderer(const glyph_encoding& encoding) : encoding_(encoding) {}

    // The bytes of the next frame; the empty text when nothing changed. The
    // first frame clears rows 1 to 24, leaving row 25 as the terminal showed
    // it, and draws every cell that is not blank; the first after
    // redraw_all() or after the terminal has been too small clears all of
    // the terminal first. A terminal smaller than 80x25 gets a notice in
    // place of the screen.
    std::string frame(const screen& display, terminal_size size);

    const glyph_encoding& encoding() const { return encoding_; }

    // The next frame draws everything again (the terminal was resized or
    // its contents are unknown).
    void redraw_all() {
        full_ = true;
        contents_unknown_ = true;
    }

    // Where the shell prompt goes when the program ends.
    enum class prompt_place : std::uint8_t {
        // After a last line end (the cursor in column 1), the cursor's row,
        // as on DOS; the row is cleared so that the prompt stands alone in
        // it. Otherwise as below_text.
        at_cursor,
        // Below the last text of the screen model and below its cursor, for
        // an end in the middle of things, so that the prompt overwrites nothing.
        below_text,
    };

    // Bytes that put the terminal cursor at column 1 of the prompt's row,
    // visible in the terminal's own shape.
    std::string leave(const screen& display, prompt_place place) const;

    // The notice shown while the terminal is too small, as the rows that
    // show it there: wrapped between words, a word wider than the terminal
    // broken at its width, and no more rows than the terminal has.
    static std::vector<std::string> notice(terminal_size size);

private:
    enum class cursor_state : std::uint8_t { unknown, hidden, shown };

    void draw_notice(terminal_size size, std::string& out);
    void draw_cells(const screen& display, std::string& out);
    void draw_glyph(unsigned char byte, std::string& out);
    void draw_cursor(const screen& display, std::string& out);
    void move_to(int row, int column, std::string& out);

    glyph_encoding encoding_;
    bool in_line_drawing_ = false;  // the terminal shows the line-drawing set
    std::array<unsigned char, screen_cells> drawn_{};
    bool full_ = true;
    bool contents_unknown_ = false;  // a full frame clears row 25 too
    bool showing_notice_ = false;
    terminal_size notice_size_{};
    int row_ = 0;  // where the terminal cursor stands; 0: not known
    int column_ = 0;
    cursor_state cursor_ = cursor_state::unknown;
    bool shape_known_ = false;
    cursor_shape shape_ = cursor_shape::underline;
    std::uint64_t bells_sent_ = 0;
};

}  // namespace korvat
