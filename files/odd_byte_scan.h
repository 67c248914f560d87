#pragma once
// Finds where a text stops being lines that the line rules leave as they
// stand: lines that end in CR LF and hold no other CR or LF, no NUL and no
// 1Ah.

#include <cstddef>
#include <string_view>

namespace korvat {

// The first NUL, 1Ah, LF not after a CR, or byte after a CR that is no LF;
// text.size() when there is none. A CR at the very end counts as plain.
std::size_t first_odd_byte(std::string_view text);

}  // namespace korvat
