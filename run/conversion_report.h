#pragma once
// Tells the user that a conversion was not committed, why, and where the
// original and the converted text are now, then waits for a key.

#include <string_view>

#include "console/console.h"
#include "run/conversion_outcome.h"

namespace korvat {

void show_failed_conversion(console& con, std::string_view program_file, const conversion_outcome& outcome);

}  // namespace korvat
