/*
 * Maps each character of an entry to a cell counted from where the input began, so wrapping is
 * plain arithmetic on one offset. The view carries the start row and the drawn length from one
 * redraw to the next; scrolling lowers the start row, so it has to come before any position is
 * worked out.
 */
#include "console/entry_display.h"

#include <algorithm>

namespace korvat {
namespace {

struct cell_position {
    int row;
    int column;
};

// From row 5, column 78, index 3 gives offset 80: row 6, column 1.
cell_position position_of(const entry_view& view, std::size_t index) {
    const auto offset = static_cast<int>(index) + view.start_column - 1;
    return {view.start_row + offset / screen_columns, offset % screen_columns + 1};
}

// The lowest row the entry and its cursor need.
int lowest_row(const entry_view& view, const line_entry& entry) {
    int row = position_of(view, entry.cursor).row;
    if (!entry.text.empty()) row = std::max(row, position_of(view, entry.text.size() - 1).row);
    return row;
}

void scroll_into_view(screen& display, entry_view& view, const line_entry& entry) {
    // An input begun on row 25 may stay there; below that, rows 1 to 24 scroll.
    for (int row = lowest_row(view, entry); row > scroll_rows && row > view.start_row; --row) {
        // Row and start row fall together: a lowest row of 26 begun on row 24 takes two passes and
        // leaves the start at 22.
        display.move_cursor(scroll_rows, 1);
        display.line_end();
        --view.start_row;
    }
}

}  // namespace

entry_view begin_entry_view(const screen& display) { return {display.cursor_row(), display.cursor_column(), 0}; }

void redraw_entry(screen& display, entry_view& view, const line_entry& entry) {
    scroll_into_view(display, view, entry);
    // After four characters shrink to two, cells 2 and 3 are still visited and blanked.
    const std::size_t cells = std::max(entry.text.size(), view.shown);
    for (std::size_t i = 0; i < cells; ++i) {
        const cell_position at = position_of(view, i);
        if (at.row < 1 || at.row > screen_rows) continue;  // scrolled off the top
        display.move_cursor(at.row, at.column);
        display.put_glyph(i < entry.text.size() ? static_cast<unsigned char>(entry.text[i]) : ' ');
    }
    view.shown = entry.text.size();
    const cell_position cursor = position_of(view, entry.cursor);
    display.move_cursor(cursor.row, cursor.column);
}

void move_behind_entry(screen& display, const entry_view& view, const line_entry& entry) {
    const std::size_t length = entry.text.size();
    const cell_position after = position_of(view, length);
    // The sum is 1 only for an empty entry begun in column 1, where no full row lies behind the
    // cursor.
    if (after.column == 1 && length + static_cast<std::size_t>(view.start_column) > 1) {
        display.move_to_pending_wrap(after.row - 1);
    } else {
        display.move_cursor(after.row, after.column);
    }
}

}  // namespace korvat
