#pragma once
// ASCII letter case, as DOS names and the answers to the questions use it:
// only a to z change, every other byte stays as it is.

#include <string>
#include <string_view>

namespace korvat {

// Turns a to z into A to Z; every other byte, the letters above 127
// included, stays as it is.
void upper_case_in_place(std::string& text);

}  // namespace korvat
