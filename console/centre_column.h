#pragma once
// Where a text stands centred on the 80-column row.

#include <string_view>

namespace korvat {

// The column at which the text stands centred: (80 - length) / 2 rounded to
// the nearest whole number, a half to the even neighbour. Never below 1, so a
// text of 78 characters or more starts in column 1.
int centre_column(std::string_view text);

}  // namespace korvat
