#pragma once
// Reading texts off the screen model in the tests.

#include <string>
#include <string_view>

#include "console/screen.h"

namespace korvat::tests {

// The bytes of a row from a column on, with the blanks at the end cut off.
std::string text_at(const screen& display, int row, int column = 1);

// True when the text stands at exactly that position.
bool shows_at(const screen& display, int row, int column, std::string_view text);

// The whole screen as 25 lines, for failure messages.
std::string dump(const screen& display);

}  // namespace korvat::tests
