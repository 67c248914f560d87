#include "run/error_trap.h"

#include <string>

namespace korvat {

void error_trap::record(dos_error outcome) {
    if (!failed(outcome)) return;
    state_.last_error = outcome;
    if (state_.quiet_reports) return;
    if (outcome == dos_error::file_not_found) report_program_file(" does not exist");
    if (outcome == dos_error::ambiguous_name) report_program_file(" exists in two letter cases");
}

void error_trap::report_program_file(std::string_view what) {
    console_.move_cursor(13, 25);
    console_.write_text("Program file ");
    console_.write_text(state_.name_stem);
    console_.write_line(what);
    console_.move_cursor(14, 30);
    console_.write_text("Hit any key to try again.");
    console_.wait_key();
    // Wipe the end of the name question's line and the two lines above.
    console_.move_cursor(10, 58);
    console_.write_line(std::string(15, ' '));
    console_.move_cursor(13, 25);
    console_.write_line(std::string(50, ' '));
    console_.move_cursor(14, 30);
    console_.write_line(std::string(45, ' '));
}

}  // namespace korvat
