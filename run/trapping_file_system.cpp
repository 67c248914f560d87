#include "run/trapping_file_system.h"

namespace korvat {

dos_error trapping_file_system::refuse(dos_error failure) {
    trap_.record(failure);
    return failure;
}

dos_error trapping_file_system::around(file_call, inner_call make) {
    const dos_error outcome = make();
    trap_.record(outcome);  // none leaves the trap as it is
    return outcome;
}

}  // namespace korvat
