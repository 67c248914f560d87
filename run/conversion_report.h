#pragma once
// The two reports of the run. The missing-file report tells that the named
// program file cannot be taken; the failed-conversion report that a
// conversion was not committed, why, and where the original and the
// converted text are now. Both wait for a key and then take their lines off.

#include <string_view>

#include "console/console.h"
#include "run/conversion_outcome.h"

namespace korvat {

// What the missing-file report says behind "Program file " and the stem.
inline constexpr std::string_view program_file_missing = " does not exist";
inline constexpr std::string_view program_file_twinned = " exists in two letter cases";

void show_program_file_report(console& con, std::string_view name_stem, std::string_view what);

void show_failed_conversion(console& con, std::string_view program_file, const conversion_outcome& outcome);

}  // namespace korvat
