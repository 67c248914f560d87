// The trap records every failure, and leaves the missing-file report to be
// shown after the file operation has returned: recording takes no key.

#include "run/error_trap.h"

#include <gtest/gtest.h>

#include "tests/support/screen_text.h"
#include "tests/support/scripted_keys.h"

namespace korvat::tests {
namespace {

struct trap_case {
    dos_error failure;
    bool quiet;
    std::string_view report;  // on row 13 from column 25; empty: none
};

TEST(error_trap, records_at_once_and_shows_a_report_only_when_asked) {
    const trap_case cases[] = {
        {dos_error::file_not_found, false, "Program file ORDERS does not exist"},
        {dos_error::ambiguous_name, false, "Program file ORDERS exists in two letter cases"},
        {dos_error::file_not_found, true, ""},
        {dos_error::bad_file_name, false, ""},
    };
    for (const trap_case& c : cases) {
        SCOPED_TRACE(dos_error_name(c.failure));
        screen display;
        scripted_keys keys;  // empty: a wait for a key while recording throws
        keys.watch(display);
        console con(display, keys);
        run_state state;
        state.name_stem = "ORDERS";
        state.quiet_reports = c.quiet;
        error_trap trap(con, state);
        trap.record(dos_error::none);
        EXPECT_EQ(state.last_error, dos_error::none);
        trap.record(c.failure);
        EXPECT_EQ(state.last_error, c.failure);
        keys.type("x");
        trap.show_report();
        EXPECT_EQ(keys.waiting(), c.report.empty() ? 1u : 0u);
        if (!c.report.empty()) {
            EXPECT_TRUE(shows_at(keys.snapshots().at(0), 13, 25, c.report));
            EXPECT_TRUE(shows_at(keys.snapshots().at(0), 14, 30, "Hit any key to try again."));
            EXPECT_TRUE(shows_at(display, 13, 25, std::string(50, ' ')));
        }
        trap.show_report();  // shown once
        EXPECT_EQ(keys.snapshots().size(), c.report.empty() ? 0u : 1u);
    }
}

}  // namespace
}  // namespace korvat::tests
