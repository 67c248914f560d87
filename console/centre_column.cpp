#include "console/centre_column.h"

#include <cstddef>

#include "console/screen.h"

namespace korvat {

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
