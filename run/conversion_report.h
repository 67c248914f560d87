#pragma once
// Tells the user that a conversion was not committed, why, and where the
// original and the converted text are now, then waits for a key.

#include <string>
#include <string_view>

#include "console/console.h"
#include "files/dos_error.h"

namespace korvat {

struct text_locations {
    std::string original;   // the file holding the original text; empty when unknown
    std::string converted;  // the file holding the converted text; empty when there is none
};

void show_failed_conversion(console& con, std::string_view program_file, dos_error error, const text_locations& where);

}  // namespace korvat
