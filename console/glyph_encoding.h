#pragma once
// How the code page 437 glyph of each cell goes out to the terminal. In a
// UTF-8 terminal every glyph is its UTF-8 character. In a terminal of any
// other character set (Latin-1, an old serial console, an ssh client set to
// a legacy charset) the box and shade glyphs are drawn from the terminal's
// own line-drawing set, which VT100 and its descendants show alike in every
// charset; every other glyph goes out in the terminal's charset where that
// has it as one printable byte, else as '?'. One byte per cell either way,
// so that the columns stay where they belong.
//
// Keys come in through the same charset: a byte that a terminal of a
// single-byte charset sends for a letter reads as the code page 437 byte of
// that letter (typed_cell).

#include <array>
#include <cstdint>
#include <optional>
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

    // The code page 437 byte of the character that a typed byte from A0h to
    // FFh stands for in the charset; none in UTF-8, below A0h (the C1
    // controls of these charsets, 8-bit CSI among them), where code page 437
    // lacks the character, and where its byte would read as a control key.
    std::optional<unsigned char> typed_cell(unsigned char byte) const {
        if (utf8_ || byte < first_typed) return std::nullopt;
        unsigned char cell = typed_[byte - first_typed];
        if (cell == 0) return std::nullopt;
        return cell;
    }

private:
    struct glyph {
        std::array<char, 3> bytes{};
        std::uint8_t size = 0;
        bool line_drawing = false;
    };

    static constexpr unsigned char first_typed = 0xA0;

    std::array<glyph, 256> glyphs_{};
    std::array<unsigned char, 256 - first_typed> typed_{};  // 0: none
    bool utf8_ = true;
};

}  // namespace korvat
