#pragma once
// Shows a line_entry on the screen as it is typed: from where the input
// began, wrapping past column 80, scrolling rows 1 to 24 up when the entry
// or its cursor would reach below row 24.

#include <cstddef>

#include "console/line_editor.h"
#include "console/screen.h"

namespace korvat {

struct entry_view {
    int start_row = 1;
    int start_column = 1;   // 81 when the input began behind a full row
    std::size_t shown = 0;  // characters drawn by the last redraw
};

// The view of an entry that begins at the screen's cursor.
entry_view begin_entry_view(const screen& display);

// Draws the entry, blanks what a shorter entry no longer covers and puts
// the cursor at the entry's cursor, scrolling first when that is needed.
void redraw_entry(screen& display, entry_view& view, const line_entry& entry);

// Puts the cursor behind the entry's last character: a pending wrap when
// that character stands in column 80.
void move_behind_entry(screen& display, const entry_view& view, const line_entry& entry);

}  // namespace korvat
