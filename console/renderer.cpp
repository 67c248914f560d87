/*
 * Compares the screen model with a copy of what the terminal was last sent and builds the bytes
 * that close the gap. frame chooses between the notice and the screen, and for a full draw clears
 * the terminal and resets the copy. Then draw_cells sends the differing cells and draw_cursor
 * follows, since drawing cells moves and hides the cursor. The fields describe the terminal as if
 * each returned frame had reached it, so frames must be sent whole and in order. leave builds the
 * closing bytes and changes none of this state.
 */
#include "console/renderer.h"

#include <algorithm>

#include "console/terminal_sequences.h"

namespace korvat {

namespace {

using sequence::append_cursor_position;

void append_clear_all(std::string& out) {
    out += sequence::normal_colours;
    out += sequence::cursor_to_top_left;
    out += sequence::erase_display;
}

// Row 25 keeps what it shows, as clearing leaves it on DOS.
void append_clear_scroll_rows(std::string& out) {
    out += sequence::normal_colours;
    // The erase runs from the top of the terminal to the cursor, so standing at row 24, column 80
    // keeps row 25 out of it.
    append_cursor_position(scroll_rows, screen_columns, out);
    out += sequence::erase_to_cursor;
    out += sequence::cursor_to_top_left;
}

std::string_view shape_sequence(cursor_shape shape) {
    return shape == cursor_shape::block ? sequence::block_cursor : sequence::underline_cursor;
}

// Visible, in the terminal's own shape.
void append_restored_cursor(std::string& out) {
    out += sequence::default_cursor_shape;
    out += sequence::show_cursor;
}

bool blank(unsigned char byte) { return byte == ' ' || byte == 0; }

}  // namespace

std::string renderer::frame(const screen& display, terminal_size size) {
    std::string out;
    if (too_small(size)) {
        if (!showing_notice_ || size.rows != notice_size_.rows || size.columns != notice_size_.columns)
            draw_notice(size, out);
        // Once the terminal is large enough again, the next frame starts from a cleared terminal
        // instead of comparing with cells the notice has overwritten.
        full_ = true;
    } else {
        showing_notice_ = false;
        if (full_) {
            if (contents_unknown_)
                append_clear_all(out);
            else
                append_clear_scroll_rows(out);
            contents_unknown_ = false;
            // Whatever set an earlier program left in force.
            if (!encoding_.utf8()) out += sequence::ascii_set;
            // Matches the terminal just cleared, so draw_cells sends only cells that are not
            // blank. Where row 25 was not cleared, its old text stays under the model's blanks.
            drawn_.fill(' ');
            row_ = 1;
            column_ = 1;
            full_ = false;
        }
        draw_cells(display, out);
        draw_cursor(display, out);
    }
    // A new screen model may count from zero again.
    if (display.bells() < bells_sent_) bells_sent_ = display.bells();
    // With three bells counted and one sent, two go out. The line above keeps the unsigned
    // difference from wrapping to a huge count when the model's counter has gone back.
    out.append(static_cast<std::size_t>(display.bells() - bells_sent_), sequence::bell);
    bells_sent_ = display.bells();
    return out;
}

void renderer::draw_notice(terminal_size size, std::string& out) {
    out += sequence::hide_cursor;
    append_clear_all(out);
    int row = 1;
    for (const std::string& line : notice(size)) {
        // The first line needs no positioning, as the clearing left the cursor at the top left.
        if (row > 1) append_cursor_position(row, 1, out);
        out += line;
        ++row;
    }
    cursor_ = cursor_state::hidden;
    row_ = 0;
    showing_notice_ = true;
    contents_unknown_ = true;  // the notice may reach row 25
    notice_size_ = size;
}

void renderer::draw_cells(const screen& display, std::string& out) {
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            unsigned char byte = display.cell(row, column);
            auto& drawn = drawn_[static_cast<std::size_t>((row - 1) * screen_columns + column - 1)];
            if (drawn == byte) continue;
            // The cursor would otherwise be seen running over the cells.
            if (cursor_ != cursor_state::hidden) {
                out += sequence::hide_cursor;
                cursor_ = cursor_state::hidden;
            }
            // Neighbouring cells follow on without positioning: changes in columns 5 and 6 need at
            // most one move, in 5 and 7 a second one.
            if (row_ != row || column_ != column) move_to(row, column, out);
            draw_glyph(byte, out);
            drawn = byte;
            // After column 80 a terminal of exactly 80 columns has a wrap
            // pending and a wider one does not: position again.
            if (++column_ > screen_columns) row_ = 0;
        }
    }
    // Whatever the terminal shows next, the prompt of a shell included,
    // finds ASCII in force.
    if (in_line_drawing_) out += sequence::ascii_set;
    in_line_drawing_ = false;
}

void renderer::draw_glyph(unsigned char byte, std::string& out) {
    if (encoding_.line_drawing(byte) != in_line_drawing_) {
        in_line_drawing_ = !in_line_drawing_;
        out += in_line_drawing_ ? sequence::line_drawing_set : sequence::ascii_set;
    }
    out += encoding_.bytes(byte);
}

void renderer::draw_cursor(const screen& display, std::string& out) {
    if (!display.cursor_visible()) {
        // The unknown state of the start counts as not hidden, so the first frame hides the cursor
        // even when it draws no cell.
        if (cursor_ != cursor_state::hidden) out += sequence::hide_cursor;
        cursor_ = cursor_state::hidden;
        return;
    }
    int column = std::min(display.cursor_column(), screen_columns);  // a pending wrap shows in 80
    if (row_ != display.cursor_row() || column_ != column) move_to(display.cursor_row(), column, out);
    if (!shape_known_ || shape_ != display.shape()) {
        out += shape_sequence(display.shape());
        shape_ = display.shape();
        shape_known_ = true;
    }
    // Shown last, once place and shape are right, so that a hidden cursor does not appear in its
    // old place first.
    if (cursor_ != cursor_state::shown) out += sequence::show_cursor;
    cursor_ = cursor_state::shown;
}

void renderer::move_to(int row, int column, std::string& out) {
    append_cursor_position(row, column, out);
    row_ = row;
    column_ = column;
}

std::string renderer::leave(const screen& display, prompt_place place) const {
    std::string out(sequence::normal_colours);
    if (place == prompt_place::at_cursor && display.cursor_column() == 1) {
        append_cursor_position(display.cursor_row(), 1, out);
        out += sequence::erase_to_line_end;
        append_restored_cursor(out);
        return out;
    }
    int last_text = 0;
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column)
            if (!blank(display.cell(row, column))) last_text = row;
    // A cursor in column 1 has not begun its row, so the row above counts. With text down to row
    // 7, a cursor at (10, 1) puts the prompt in row 10, one at (10, 5) in row 11.
    int cursor_line = display.cursor_column() == 1 ? display.cursor_row() - 1 : display.cursor_row();
    int last_row = std::max(last_text, cursor_line);
    if (last_row == 0) {
        append_cursor_position(1, 1, out);
    } else {
        append_cursor_position(last_row, 1, out);
        out += sequence::next_line;  // scrolls the terminal when the last row is its bottom row
    }
    append_restored_cursor(out);
    return out;
}

std::vector<std::string> renderer::notice(terminal_size size) {
    const std::string_view text = "Please make the window at least 80 columns wide and 25 rows high";
    const auto width = static_cast<std::size_t>(std::max(size.columns, 0));
    std::vector<std::string> rows;
    // Width 0 must not reach the loop that breaks long words: it would cut off nothing and never
    // end.
    if (width == 0) return rows;
    std::string row;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t word_end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, word_end - at);
        at = word_end + 1;
        // The 1 is the blank between words: at width 22 "Please make the window" just fits, and
        // "at" starts the next row.
        if (!row.empty() && row.size() + 1 + word.size() <= width) {
            row += ' ';
            row += word;
            continue;
        }
        if (!row.empty()) rows.push_back(std::move(row));
        // At width 4 "Please" gives the row "Plea", and "se" begins the next.
        for (; word.size() > width; word.remove_prefix(width)) rows.emplace_back(word.substr(0, width));
        row = std::string(word);
    }
    if (!row.empty()) rows.push_back(std::move(row));
    // The minimum makes resize only cut; the bare row count of a tall terminal would add empty
    // rows.
    rows.resize(std::min(rows.size(), static_cast<std::size_t>(std::max(size.rows, 0))));
    return rows;
}

}  // namespace korvat
