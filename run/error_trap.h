#pragma once
// The one place the outcome of every file operation goes to. A failure is
// kept in last_error. A program file that is missing, or whose name two
// files share in different letter case, while reports are not silenced,
// also leaves a report to be shown: the driver shows it once the file
// operation has returned, so that no file operation waits for a key. The
// trap never stops the run.

#include <string_view>

#include "console/console.h"
#include "files/dos_error.h"
#include "run/run_state.h"

namespace korvat {

class error_trap {
public:
    error_trap(console& con, run_state& state) : console_(con), state_(state) {}

    // Takes the outcome of a file operation: none leaves everything as it is.
    void record(dos_error outcome);

    // Shows the report the failures recorded since the last call left, if
    // any, and waits for a key.
    void show_report();

private:
    console& console_;
    run_state& state_;
    std::string_view report_;  // what is to be told of the program file; empty: nothing
};

}  // namespace korvat
