#pragma once
// ASCII letter case, as DOS names and the answers to the questions use it:
// only a to z change, every other byte stays as it is.

#include <string>
#include <string_view>

namespace korvat {

constexpr bool is_small_letter(char c) { return c >= 'a' && c <= 'z'; }

// A to Z for a to z; every other byte, the letters above 127 included, as it is.
constexpr char upper_case(char c) { return is_small_letter(c) ? static_cast<char>(c - 'a' + 'A') : c; }

void upper_case_in_place(std::string& text);
std::string upper_cased(std::string_view text);

}  // namespace korvat
