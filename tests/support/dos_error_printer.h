#pragma once
// How a test failure shows a DOS error: its number and its name.

#include <ostream>

#include "files/dos_error.h"

namespace korvat {

inline void PrintTo(dos_error error, std::ostream* out) {
    *out << static_cast<int>(error) << " (" << dos_error_name(error) << ")";
}

}  // namespace korvat
