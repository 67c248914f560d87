#pragma once
// Converts one line of a Menu program. It may read further lines, write a
// line ahead of current_line and ask the user about a called program, all
// through menu_io, so it runs without files or a terminal in the tests.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvat {

class menu_io {
public:
    virtual ~menu_io() = default;
    // Replaces line with the next line of the program; past the end it
    // leaves line as it was and returns false.
    virtual bool read_line(std::string& line) = 0;
    // Writes a line to the work file ahead of current_line.
    virtual void write_line(std::string_view line) = 0;
    // Clears the question area and shows the question on the question line, no line end.
    virtual void show_question(std::string_view question) = 0;
    // One answer from the prompted line input.
    virtual std::string read_answer() = 0;
};

// Leaves in current_line the line the caller is to write. Only the first
// rule whose pattern the line holds is applied (case-sensitive, anywhere):
//   "enddo":   unchanged.
//   "if file": the test is dropped; the next line names the procedure file,
//              and the user says whether the called program is a (M)enu
//              program (that line is dropped too) or a (P)rocedure (it is
//              written ahead, and the "do " line after it keeps six
//              characters of the name and gets "00").
//   "else":    the branch is dropped: current_line becomes the fourth line
//              read after it.
// Reads past the end change nothing, so a block cut short by the end of the
// program still leaves a line to write. Never fails.
void rewrite_menu_line(std::string& current_line, menu_io& io);

// True when rewrite_menu_line would do more than leave the line as it is:
// read, write or ask. When false the line can be written without a copy.
bool menu_line_may_change(std::string_view line);

// The length of the whole lines at the start of lines (each ending in CR
// LF, with no other CR or LF) for which menu_line_may_change is false.
std::size_t menu_unchanged_lines(std::string_view lines);

}  // namespace korvat
