#pragma once
// The one place every failing file operation reports to. It records the
// number in last_error and, for a program file that is missing or whose
// name two files share in different letter case, while reports are not
// silenced, tells the user and waits for a key. It never stops the run.

#include <string_view>

#include "console/console.h"
#include "run/run_state.h"

namespace korvat {

class error_trap {
public:
    error_trap(console& con, run_state& state) : console_(con), state_(state) {}

    // Records a failure; 0 is no failure and is ignored.
    void raise(int number);

private:
    void report_program_file(std::string_view what);

    console& console_;
    run_state& state_;
};

}  // namespace korvat
