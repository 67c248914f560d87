#pragma once
// What one conversion came to, as the driver tells the user: the first
// failure, with its DOS error, and where each text is. A file is named as
// holding a text only when the conversion knows that it does.

#include <string>
#include <vector>

#include "files/dos_error.h"

namespace korvat {

struct conversion_outcome {
    dos_error failure = dos_error::none;  // none: the converted text is under the program's name
    std::vector<std::string> notes;       // what else the user must know, a line each
    std::string original;                 // the file holding the original text; empty when unknown
    std::string converted;                // the file holding the converted text; empty when none is known

    bool committed() const { return !failed(failure); }
};

}  // namespace korvat
