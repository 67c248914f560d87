#pragma once
// What a failed POSIX call means to DOS: errno stays inside the POSIX
// layer, and callers see the DOS error.

#include "files/dos_error.h"

namespace korvat {

// The DOS error for a failed POSIX call, errno given; none for 0.
dos_error dos_error_of_errno(int number);

}  // namespace korvat
