#pragma once
// One call of the seam made by its file_call, with arguments of no account,
// so that a test can go through all_file_calls and make each in turn.

#include "files/dos_error.h"
#include "files/file_calls.h"
#include "files/file_system.h"

namespace korvat::tests {

// The call's DOS error; none for a call that gives none.
dos_error make_file_call(file_system& files, file_call call);

}  // namespace korvat::tests
