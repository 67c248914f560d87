#pragma once
// The file system as the run uses it: every call of the seam that fails
// hands its error to the error trap on its way back, and refuse() does the
// same for a file operation that fails before it reaches a call. Nothing
// else in the run records a failure, so none can be missed or told twice
// in different ways.

#include "files/dos_error.h"
#include "files/file_system_wrapper.h"
#include "run/error_trap.h"

namespace korvat {

class trapping_file_system final : public file_system_wrapper {
public:
    trapping_file_system(file_system& inner, error_trap& trap) : file_system_wrapper(inner), trap_(trap) {}

    // A file operation that fails without a call: the file is not open, or
    // open already, or has no line left, or the memory ran out. Gives the
    // failure back.
    dos_error refuse(dos_error failure);

protected:
    dos_error around(file_call call, inner_call make) override;

private:
    error_trap& trap_;
};

}  // namespace korvat
