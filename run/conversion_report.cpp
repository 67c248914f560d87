#include "run/conversion_report.h"

#include <string>

namespace korvat {

void show_failed_conversion(console& con, std::string_view program_file, dos_error error, const text_locations& where) {
    con.clear_question_area();
    con.move_cursor(12, 22);
    con.write_text("Conversion of ");
    con.write_text(program_file);
    con.write_text(" failed: ");
    con.write_line(dos_error_name(error));
    int row = 14;
    if (!where.original.empty()) {
        con.move_cursor(row++, 22);
        if (where.original == program_file)
            con.write_line(std::string(program_file) + " is unchanged.");
        else
            con.write_line("The original text is in " + where.original + ".");
    }
    if (!where.converted.empty()) {
        con.move_cursor(row, 22);
        con.write_line("The converted text is in " + where.converted + ".");
    }
    con.move_cursor(16, 22);
    con.write_text("Hit any key to continue.");
    con.wait_key();
    // Long names run past column 70, which clearing the question area
    // leaves alone: take the report off to the row's end.
    for (int report_row : {12, 14, 15, 16}) {
        con.move_cursor(report_row, 22);
        con.write_text(std::string(59, ' '));
    }
}

}  // namespace korvat
