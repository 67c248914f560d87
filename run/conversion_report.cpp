#include "run/conversion_report.h"

#include <string>
#include <vector>

namespace korvat {
namespace {

// The report's lines below the failure: the notes from row 13, where the
// texts are from row 14 when there is no note.
std::vector<std::string> detail_lines(std::string_view program_file, const conversion_outcome& outcome) {
    std::vector<std::string> lines = outcome.notes;
    if (!outcome.original.empty()) {
        if (outcome.original == program_file)
            lines.push_back(std::string(program_file) + " is unchanged.");
        else
            lines.push_back("The original text is in " + outcome.original + ".");
    }
    if (!outcome.converted.empty()) lines.push_back("The converted text is in " + outcome.converted + ".");
    return lines;
}

}  // namespace

void show_program_file_report(console& con, std::string_view name_stem, std::string_view what) {
    con.move_cursor(13, 25);
    con.write_text("Program file ");
    con.write_text(name_stem);
    con.write_line(what);
    con.move_cursor(14, 30);
    con.write_text("Hit any key to try again.");
    con.wait_key();
    // Wipe the end of the name question's line and the two lines above.
    con.move_cursor(10, 58);
    con.write_line(std::string(15, ' '));
    con.move_cursor(13, 25);
    con.write_line(std::string(50, ' '));
    con.move_cursor(14, 30);
    con.write_line(std::string(45, ' '));
}

void show_failed_conversion(console& con, std::string_view program_file, const conversion_outcome& outcome) {
    con.clear_question_area();
    con.move_cursor(12, 22);
    con.write_text("Conversion of ");
    con.write_text(program_file);
    con.write_text(" failed: ");
    con.write_line(dos_error_name(outcome.failure));
    int row = outcome.notes.empty() ? 14 : 13;
    for (const std::string& line : detail_lines(program_file, outcome)) {
        con.move_cursor(row++, 22);
        con.write_line(line);
    }
    const int key_row = row > 16 ? row : 16;
    con.move_cursor(key_row, 22);
    con.write_text("Hit any key to continue.");
    con.wait_key();
    // Long names run past column 70, which clearing the question area
    // leaves alone: take the report off to the row's end.
    for (int report_row = 12; report_row <= key_row; ++report_row) {
        con.move_cursor(report_row, 22);
        con.write_text(std::string(59, ' '));
    }
}

}  // namespace korvat
