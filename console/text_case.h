#pragma once
// The two small text operations the questions use: upper-casing an answer
// and finding the column that centres a text on the 80-column row.

#include <string>
#include <string_view>

namespace korvat {

// Turns a to z into A to Z; every other byte, the letters above 127
// included, stays as it is.
void upper_case_in_place(std::string& text);

// The column at which the text stands centred: (80 - length) / 2 rounded to
// the nearest whole number, a half to the even neighbour. Never below 1, so a
// text of 78 characters or more starts in column 1.
int centre_column(std::string_view text);

}  // namespace korvat
