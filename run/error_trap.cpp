/*
 * Sorts failures by what the user must hear: record() puts each in last_error, and two kinds also
 * leave a text in report_.
 */
#include "run/error_trap.h"

#include "run/conversion_report.h"

namespace korvat {

void error_trap::record(dos_error outcome) {
    if (!failed(outcome)) return;
    state_.last_error = outcome;
    if (state_.quiet_reports) return;
    if (outcome == dos_error::file_not_found) report_ = program_file_missing;
    if (outcome == dos_error::ambiguous_name) report_ = program_file_twinned;
}

void error_trap::show_report() {
    if (report_.empty()) return;
    show_program_file_report(console_, state_.name_stem, report_);
    // Emptied so that a second call shows nothing.
    report_ = {};
}

}  // namespace korvat
