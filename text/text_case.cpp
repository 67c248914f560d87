/*
 * Upper-cases byte by byte, in place or on a copy, so the length never changes.
 */
#include "text/text_case.h"

namespace korvat {

void upper_case_in_place(std::string& text) {
    for (char& c : text) c = upper_case(c);
}

std::string upper_cased(std::string_view text) {
    std::string result(text);
    upper_case_in_place(result);
    return result;
}

}  // namespace korvat
