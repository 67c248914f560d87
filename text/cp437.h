#pragma once
// Code page 437: the glyph that shows each byte on the screen, and the way
// back from a typed Unicode character to its byte.

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvat {

// The code point shown for a byte. 0 shows as a blank, 1 to 31 and 127 as
// their graphic glyphs (they act only where the output rules say so, and
// those bytes never reach a cell as characters otherwise).
char32_t cp437_code_point(unsigned char byte);

// The same glyph as UTF-8 bytes, ready to send to a terminal.
std::string_view cp437_glyph(unsigned char byte);

// The byte whose glyph is the code point, or none when code page 437 has no
// such character. ASCII maps to itself; a few look-alike code points that
// other tables use for the same glyph map to it as well.
std::optional<unsigned char> cp437_byte(char32_t code_point);

}  // namespace korvat
