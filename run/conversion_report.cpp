#include "run/conversion_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run/screen_layout.h"

namespace korvat {
namespace {

constexpr std::string_view program_file_text = "Program file ";
constexpr std::string_view try_again_text = "Hit any key to try again.";
constexpr std::string_view continue_text = "Hit any key to continue.";

// The blanks that take the missing-file report off: the end of the name
// question's line, where the program file's name was written over the
// answer, and the report's two lines. Each is wider than what it wipes can
// be: a DOS name of eight characters with ".PRG" behind the "? " it covers,
// and the report's texts around a stem of up to eight characters.
constexpr std::size_t longest_stem = 8;
constexpr std::size_t name_echo_wipe = 15;
constexpr std::size_t program_file_report_wipe = 50;
constexpr std::size_t try_again_wipe = 45;
static_assert(std::string_view("? ").size() + longest_stem + std::string_view(".PRG").size() <= name_echo_wipe);
static_assert(program_file_text.size() + longest_stem + program_file_missing.size() <= program_file_report_wipe);
static_assert(program_file_text.size() + longest_stem + program_file_twinned.size() <= program_file_report_wipe);
static_assert(try_again_text.size() <= try_again_wipe);

void wipe(console& con, layout::position at, std::size_t width) {
    layout::move_cursor(con, at);
    con.write_line(std::string(width, ' '));
}

// The report's lines below the failure: the notes, then where the texts are.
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
    layout::move_cursor(con, layout::program_file_report);
    con.write_text(program_file_text);
    con.write_text(name_stem);
    con.write_line(what);
    layout::move_cursor(con, layout::program_file_report_key);
    con.write_text(try_again_text);
    con.wait_key();
    wipe(con, layout::name_echo, name_echo_wipe);
    wipe(con, layout::program_file_report, program_file_report_wipe);
    wipe(con, layout::program_file_report_key, try_again_wipe);
}

void show_failed_conversion(console& con, std::string_view program_file, const conversion_outcome& outcome) {
    con.clear_question_area();
    layout::move_cursor(con, layout::report_line);
    con.write_text("Conversion of ");
    con.write_text(program_file);
    con.write_text(" failed: ");
    con.write_line(dos_error_name(outcome.failure));
    const int column = layout::report_line.column;
    int row = outcome.notes.empty() ? layout::first_detail_row : layout::first_note_row;
    for (const std::string& line : detail_lines(program_file, outcome)) {
        con.move_cursor(row++, column);
        con.write_line(line);
    }
    const int key_row = std::max(row, layout::lowest_key_row);
    con.move_cursor(key_row, column);
    con.write_text(continue_text);
    con.wait_key();
    for (int report_row = layout::report_line.row; report_row <= key_row; ++report_row) {
        con.move_cursor(report_row, column);
        con.write_text(std::string(layout::report_wipe_width, ' '));
    }
}

}  // namespace korvat
