#pragma once
// Converts one line of a Menu program. It may read further lines, write a
// line ahead of current_line and ask the user about a called program, all
// through menu_io, so it runs without files or a terminal in the tests.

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
    // Clears the question area and shows the question at (12, 10), no line end.
    virtual void show_question(std::string_view question) = 0;
    // One answer from the prompted line input.
    virtual std::string read_answer() = 0;
};

void rewrite_menu_line(std::string& current_line, menu_io& io);

}  // namespace korvat
