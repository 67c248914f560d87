#pragma once
// What a failed POSIX call means to DOS: errno stays inside the POSIX
// layer, and callers see the DOS error number.

namespace korvat {

// The DOS error number for a failed POSIX call, errno given.
int dos_error_of_errno(int number);

}  // namespace korvat
