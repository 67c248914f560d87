#include "console/glyph_encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "text/cp437.h"
#include "text/text_case.h"

namespace korvat {

namespace {

constexpr char unknown_glyph = '?';

// The glyphs that the VT100 line-drawing set (ESC ( 0) holds, by the letter
// that shows each there; its checkerboard stands for all three shades.
struct line_drawing_glyph {
    unsigned char cell;
    char letter;
};
// Laid out by hand, as a table.
// clang-format off
constexpr std::array<line_drawing_glyph, 14> line_drawing_glyphs = {{
    {0xC4, 'q'}, {0xB3, 'x'},                             // horizontal, vertical
    {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'},   // the four corners
    {0xC3, 't'}, {0xB4, 'u'}, {0xC1, 'v'}, {0xC2, 'w'},   // the four tees
    {0xC5, 'n'},                                          // the cross
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},                // light, medium, dark shade
}};
// clang-format on

std::optional<char> line_drawing_letter(unsigned char cell) {
    for (const auto& g : line_drawing_glyphs)
        if (g.cell == cell) return g.letter;
    return std::nullopt;
}

// iconv_open gives (iconv_t) -1 for a charset it does not know.
bool opened(iconv_t converter) { return reinterpret_cast<std::intptr_t>(converter) != -1; }

bool names_utf8(std::string_view charset) {
    std::string name = upper_cased(charset);
    return name == "UTF-8" || name == "UTF8";
}

// A byte that every terminal shows as a glyph: no C0 or C1 control, no DEL.
bool printable(unsigned char byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

// The one printable byte of the charset that shows the UTF-8 character;
// none where the charset lacks it or needs more bytes for it, which would
// take more than one cell or shift the terminal's state.
std::optional<char> one_byte_in(iconv_t to_charset, std::string_view utf8) {
    iconv(to_charset, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
    std::string input(utf8);
    std::array<char, 8> output{};
    char* in = input.data();
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    constexpr auto failed = static_cast<std::size_t>(-1);
    if (iconv(to_charset, &in, &in_left, &out, &out_left) == failed || in_left != 0) return std::nullopt;
    if (iconv(to_charset, nullptr, nullptr, &out, &out_left) == failed) return std::nullopt;
    if (output.size() - out_left != 1 || !printable(static_cast<unsigned char>(output[0]))) return std::nullopt;
    return output[0];
}

// The byte that shows a glyph outside the line-drawing set in a charset
// other than UTF-8.
char charset_byte(iconv_t to_charset, unsigned char cell) {
    if (cell >= 0x20 && cell < 0x7F) return static_cast<char>(cell);
    if (opened(to_charset))
        if (auto byte = one_byte_in(to_charset, cp437_glyph(cell))) return *byte;
    // Byte 0 and the no-break space of 0xFF are blanks to the eye.
    const char32_t shown = cp437_code_point(cell);
    return shown == U' ' || shown == U'\u00A0' ? ' ' : unknown_glyph;
}

// The code page 437 byte of the character that one byte of the charset
// stands for; none where it stands for none, or for one whose byte would
// read as a control key (the glyphs of 1 to 31 and 127).
unsigned char typed_cell_from(iconv_t from_charset, unsigned char byte) {
    iconv(from_charset, nullptr, nullptr, nullptr, nullptr);
    char input = static_cast<char>(byte);
    std::array<unsigned char, 8> output{};
    char* in = &input;
    std::size_t in_left = 1;
    char* out = reinterpret_cast<char*>(output.data());
    std::size_t out_left = output.size();
    constexpr auto failed = static_cast<std::size_t>(-1);
    if (iconv(from_charset, &in, &in_left, &out, &out_left) == failed || output.size() - out_left != 4) return 0;
    char32_t code_point = 0;
    for (std::size_t i = 4; i-- > 0;) code_point = (code_point << 8) | output[i];
    auto cell = cp437_byte(code_point);
    return cell && *cell >= 0x20 && *cell != 0x7F ? *cell : 0;
}

// The codeset of a locale name such as "de_DE.ISO-8859-1@euro"; empty when
// the name gives none.
std::string_view codeset_of(std::string_view locale) {
    std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view codeset = locale.substr(dot + 1);
    return codeset.substr(0, codeset.find('@'));
}

// The locale that the environment names for LC_CTYPE, by POSIX's order.
std::string_view environment_locale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// The character set of the user's locale; the program itself keeps running
// in the "C" locale it has, so that nothing else it does depends on this.
std::string locale_charset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = current != nullptr ? current : "C";
    std::string charset;
    if (std::setlocale(LC_CTYPE, "") != nullptr)
        charset = nl_langinfo(CODESET);
    else
        charset = codeset_of(environment_locale());  // not installed here: its name is all there is
    std::setlocale(LC_CTYPE, kept.c_str());
    return charset.empty() ? "ANSI_X3.4-1968" : charset;
}

}  // namespace

glyph_encoding::glyph_encoding() {
    for (std::size_t cell = 0; cell < glyphs_.size(); ++cell) {
        std::string_view utf8 = cp437_glyph(static_cast<unsigned char>(cell));
        glyph& g = glyphs_[cell];
        std::copy(utf8.begin(), utf8.end(), g.bytes.begin());
        g.size = static_cast<std::uint8_t>(utf8.size());
    }
}

glyph_encoding glyph_encoding::for_charset(std::string_view charset) {
    glyph_encoding encoding;
    if (names_utf8(charset)) return encoding;
    encoding.utf8_ = false;
    const std::string name(charset);
    iconv_t to_charset = iconv_open(name.c_str(), "UTF-8");
    for (std::size_t index = 0; index < encoding.glyphs_.size(); ++index) {
        const auto cell = static_cast<unsigned char>(index);
        glyph& g = encoding.glyphs_[index];
        g.size = 1;
        auto letter = line_drawing_letter(cell);
        g.line_drawing = letter.has_value();
        g.bytes[0] = letter ? *letter : charset_byte(to_charset, cell);
    }
    if (opened(to_charset)) iconv_close(to_charset);
    iconv_t from_charset = iconv_open("UTF-32LE", name.c_str());
    if (opened(from_charset)) {
        for (std::size_t index = 0; index < encoding.typed_.size(); ++index)
            encoding.typed_[index] = typed_cell_from(from_charset, static_cast<unsigned char>(first_typed + index));
        iconv_close(from_charset);
    }
    return encoding;
}

glyph_encoding glyph_encoding::for_locale() { return for_charset(locale_charset()); }

}  // namespace korvat
