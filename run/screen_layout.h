#pragma once
// Where the dialogue and the reports of the run stand on the screen, as
// (row, column) from 1. Everything but the banner is inside the question
// area (rows 4 to 23, columns 1 to 70), which the driver clears between
// the steps of the dialogue.

#include <string_view>

#include "console/console.h"
#include "console/screen.h"

namespace korvat::layout {

struct position {
    int row;
    int column;
};

inline void move_cursor(console& con, position at) { con.move_cursor(at.row, at.column); }

// The name question, and the program file's name written over the "? " and
// the typed answer.
inline constexpr position name_question{10, 12};
inline constexpr position name_echo{10, 58};

// The type question: its heading, the four choices on the rows below, the
// cursor while a key is awaited and the echo of the key.
inline constexpr position type_heading{12, 25};
inline constexpr position first_type_choice{14, 25};
inline constexpr position type_key{20, 30};
inline constexpr position type_echo{20, 28};

// The progress line that stands while the first file is converted.
inline constexpr position progress_line{15, 24};

// The questions that take a typed answer: more files, and the menu
// rewriter's question about a called program.
inline constexpr position question_line{12, 10};

// The closing message, on a cleared screen.
inline constexpr position closing_message{12, 10};

// The report lines of a conversion: "complete" or "failed" on the first,
// where the cursor is left after "complete", the lines that tell where the
// texts are (from the line below the first when there are notes), and the
// lowest row for the line that asks for a key.
inline constexpr position report_line{12, 22};
inline constexpr position after_completion{14, 22};
inline constexpr int first_note_row = 13;
inline constexpr int first_detail_row = 14;
inline constexpr int lowest_key_row = 16;
// The report's lines run past column 70, which clearing the question area
// leaves alone, when the names are long: they are taken off to the row's end.
inline constexpr int report_wipe_width = screen_columns - report_line.column + 1;

// The missing-file report: what is told of the program file, and the line
// that asks for a key.
inline constexpr position program_file_report{13, 25};
inline constexpr position program_file_report_key{14, 30};

}  // namespace korvat::layout
