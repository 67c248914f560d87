// The run's file system hands every failure to the trap on its way back,
// whichever call of the seam failed, and only failures.

#include "run/trapping_file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/dos_error_printer.h"
#include "tests/support/each_file_call.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/scripted_keys.h"

namespace korvat::tests {
namespace {

struct trapped_run {
    screen display;
    scripted_keys keys;  // empty: a wait for a key fails the test
    console con{display, keys};
    run_state state;
    error_trap trap{con, state};
};

TEST(trapping_file_system, hands_the_failure_of_every_call_to_the_trap) {
    for (const file_call call : all_file_calls) {
        if (!can_fail(call)) continue;
        SCOPED_TRACE(std::string(file_call_name(call)));
        trapped_run run;
        fake_file_system inner("z");
        inner.fail_call(1, dos_error::disk_full, call);
        trapping_file_system files(inner, run.trap);
        EXPECT_EQ(make_file_call(files, call), dos_error::disk_full);
        EXPECT_TRUE(inner.has_failed());
        EXPECT_EQ(run.state.last_error, dos_error::disk_full);
    }
}

// The file in memory refuses most calls: those are failures as well.
TEST(trapping_file_system, leaves_the_trap_alone_when_a_call_goes_through) {
    for (const file_call call : all_file_calls) {
        SCOPED_TRACE(std::string(file_call_name(call)));
        trapped_run run;
        run.state.last_error = dos_error::too_many_files;
        fake_file_system inner("z");
        trapping_file_system files(inner, run.trap);
        const dos_error outcome = make_file_call(files, call);
        EXPECT_EQ(inner.calls(call), 1u);
        EXPECT_EQ(run.state.last_error, failed(outcome) ? outcome : dos_error::too_many_files);
    }
}

// A missing program file, while reports are on, leaves the report to show.
TEST(trapping_file_system, refuses_what_fails_without_a_call_through_the_trap) {
    trapped_run run;
    fake_file_system inner;
    trapping_file_system files(inner, run.trap);
    EXPECT_EQ(files.refuse(dos_error::file_not_found), dos_error::file_not_found);
    EXPECT_EQ(run.state.last_error, dos_error::file_not_found);
    EXPECT_EQ(inner.calls(), 0u);
    run.keys.type("x");
    run.trap.show_report();
    EXPECT_EQ(run.keys.waiting(), 0u);
}

}  // namespace
}  // namespace korvat::tests
