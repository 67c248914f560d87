#pragma once
// How the code page 437 glyph of each cell goes out to the terminal. In a
// UTF-8 terminal every glyph is its UTF-8 character. In a terminal of any
// other character set (Latin-1, an old serial console, an ssh client set to
// a legacy charset) the box and shade glyphs are drawn from the terminal's
// own line-drawing set, which VT100 and its descendants show alike in every
// charset; every other glyph goes out in the terminal's charset where that
// has it as one printable byte, else as '?'. One byte per cell either way,
// so that the columns stay where they belong.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvat {

class glyph_encoding {
public:
    // UTF-8.
    glyph_encoding();

    // For a character set as nl_langinfo(CODESET) names it ("UTF-8",
    // "ISO-8859-1", "ANSI_X3.4-1968"). A set that iconv does not know is
    // taken as ASCII.
    static glyph_encoding for_charset(std::string_view charset);

    // For the character set of the user's locale (LC_ALL, LC_CTYPE, LANG),
    // read without changing the locale the program runs in. A locale that is
    // not installed tells by its name only whether it is UTF-8.
    static glyph_encoding for_locale();

    bool utf8() const { return utf8_; }

    // The bytes that show the glyph of the cell byte; in the line-drawing
    // set when line_drawing() says so.
    std::string_view bytes(unsigned char cell) const {
        const glyph& g = glyphs_[cell];
        return {g.bytes.data(), g.size};
    }
    bool line_drawing(unsigned char cell) const { return glyphs_[cell].line_drawing; }

private:
    struct glyph {
        std::array<char, 3> bytes{};
        std::uint8_t size = 0;
        bool line_drawing = false;
    };

    std::array<glyph, 256> glyphs_{};
    bool utf8_ = true;
};

}  // namespace korvat
