/*
 * Slices texts out of the screen's rows, with rows and columns counted from 1.
 */
#include "tests/support/screen_text.h"

namespace korvat::tests {

std::string text_at(const screen& display, int row, int column) {
    std::string text = display.row_text(row).substr(static_cast<std::size_t>(column - 1));
    // For blanks only, find_last_not_of gives npos; adding 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool shows_at(const screen& display, int row, int column, std::string_view text) {
    return display.row_text(row).compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0;
}

std::string dump(const screen& display) {
    std::string text;
    for (int row = 1; row <= screen_rows; ++row) text += display.row_text(row) + "|\n";
    return text;
}

}  // namespace korvat::tests
