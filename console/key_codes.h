#pragma once
// The keys as a DOS keyboard read gives them: an ordinary key as its byte,
// an extended key as 0 followed by its scan code. Shift with a cursor or
// editing key gives the code of the key alone.

#include <array>
#include <string>

namespace korvat {

// The ordinary keys that are no characters.
namespace key_byte {
inline constexpr unsigned char ctrl_c = 3;
inline constexpr unsigned char backspace = 8;
inline constexpr unsigned char tab = 9;
inline constexpr unsigned char enter = 13;
inline constexpr unsigned char esc = 27;
inline constexpr unsigned char rubout = 127;  // what some terminals send for Backspace
}  // namespace key_byte

namespace scan {
inline constexpr unsigned char ctrl_2 = 3;  // Ctrl-@ on the 2 key
inline constexpr unsigned char shift_tab = 15;

// Alt with a letter, by the letter from a to z: the keyboard's rows Q to P
// (16 to 25), A to L (30 to 38) and Z to M (44 to 50).
inline constexpr std::array<unsigned char, 26> alt_letters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
inline constexpr unsigned char alt_1 = 120;  // to Alt-9 at 128
inline constexpr unsigned char alt_0 = 129;
inline constexpr unsigned char alt_minus = 130;
inline constexpr unsigned char alt_equals = 131;

// F1 to F10 have consecutive codes from these, F11 and F12 from those below.
inline constexpr unsigned char f1 = 59;
inline constexpr unsigned char shift_f1 = 84;
inline constexpr unsigned char ctrl_f1 = 94;
inline constexpr unsigned char alt_f1 = 104;
inline constexpr unsigned char f11 = 133;
inline constexpr unsigned char f12 = 134;
inline constexpr unsigned char shift_f11 = 135;
inline constexpr unsigned char ctrl_f11 = 137;
inline constexpr unsigned char alt_f11 = 139;

inline constexpr unsigned char home = 71;
inline constexpr unsigned char up = 72;
inline constexpr unsigned char page_up = 73;
inline constexpr unsigned char left = 75;
inline constexpr unsigned char right = 77;
inline constexpr unsigned char end = 79;
inline constexpr unsigned char down = 80;
inline constexpr unsigned char page_down = 81;
inline constexpr unsigned char ins = 82;
inline constexpr unsigned char del = 83;

inline constexpr unsigned char ctrl_left = 115;
inline constexpr unsigned char ctrl_right = 116;
inline constexpr unsigned char ctrl_end = 117;
inline constexpr unsigned char ctrl_page_down = 118;
inline constexpr unsigned char ctrl_home = 119;
inline constexpr unsigned char ctrl_page_up = 132;
inline constexpr unsigned char ctrl_up = 141;
inline constexpr unsigned char ctrl_down = 145;
inline constexpr unsigned char ctrl_ins = 146;
inline constexpr unsigned char ctrl_del = 147;

inline constexpr unsigned char alt_home = 151;
inline constexpr unsigned char alt_up = 152;
inline constexpr unsigned char alt_page_up = 153;
inline constexpr unsigned char alt_left = 155;
inline constexpr unsigned char alt_right = 157;
inline constexpr unsigned char alt_end = 159;
inline constexpr unsigned char alt_down = 160;
inline constexpr unsigned char alt_page_down = 161;
inline constexpr unsigned char alt_ins = 162;
inline constexpr unsigned char alt_del = 163;
}  // namespace scan

// The key text of an extended key.
inline std::string extended_key(unsigned char scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

}  // namespace korvat
