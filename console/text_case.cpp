#include "console/text_case.h"

#include "console/screen.h"

namespace korvat {

void upper_case_in_place(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c & 0xDF);
    }
}

int centre_column(std::string_view text) {
    const std::size_t length = text.size();
    if (length >= static_cast<std::size_t>(screen_columns - 2)) return 1;
    const int room = screen_columns - static_cast<int>(length);
    const int lower = room / 2;
    if (room % 2 == 0) return lower;
    // A half: of lower and lower + 1, take the even one.
    return lower % 2 == 0 ? lower : lower + 1;
}

}  // namespace korvat
