#pragma once
// The one place the outcome of every file operation goes to. A failure is
// kept in last_error and, for a program file that is missing or whose name
// two files share in different letter case, while reports are not
// silenced, told to the user, who is asked for a key. It never stops the run.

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

private:
    void report_program_file(std::string_view what);

    console& console_;
    run_state& state_;
};

}  // namespace korvat
