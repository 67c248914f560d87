#include "text/text_case.h"

namespace korvat {

void upper_case_in_place(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c & 0xDF);
    }
}

}  // namespace korvat
