#include "console/glyph_encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "text/cp437.h"

namespace korvat {
namespace {

TEST(glyph_encoding, utf8_is_the_code_page_glyph_of_every_byte) {
    for (const char* name : {"UTF-8", "utf8"}) {
        glyph_encoding encoding = glyph_encoding::for_charset(name);
        EXPECT_TRUE(encoding.utf8()) << name;
        for (int byte = 0; byte < 256; ++byte) {
            const auto cell = static_cast<unsigned char>(byte);
            EXPECT_EQ(encoding.bytes(cell), cp437_glyph(cell)) << byte;
            EXPECT_FALSE(encoding.line_drawing(cell)) << byte;
        }
    }
}

// Per charset, what a few glyphs become: the box and shade always from the
// line-drawing set, the rest as one printable byte of the charset or '?'.
TEST(glyph_encoding, other_charsets_take_line_drawing_then_their_own_bytes_then_a_question_mark) {
    struct glyph_case {
        const char* charset;
        unsigned char cell;
        std::string bytes;
        bool line_drawing;
    };
    // clang-format off
    const glyph_case cases[] = {
        {"ANSI_X3.4-1968", 0xDA, "l", true},  {"ANSI_X3.4-1968", 0xC4, "q", true},
        {"ANSI_X3.4-1968", 0xBF, "k", true},  {"ANSI_X3.4-1968", 0xB3, "x", true},
        {"ANSI_X3.4-1968", 0xC0, "m", true},  {"ANSI_X3.4-1968", 0xD9, "j", true},
        {"ANSI_X3.4-1968", 0xC5, "n", true},  {"ANSI_X3.4-1968", 0xC3, "t", true},
        {"ANSI_X3.4-1968", 0xB4, "u", true},  {"ANSI_X3.4-1968", 0xC1, "v", true},
        {"ANSI_X3.4-1968", 0xC2, "w", true},  {"ANSI_X3.4-1968", 0xB2, "a", true},
        {"ANSI_X3.4-1968", 0xB0, "a", true},  {"ANSI_X3.4-1968", 'A', "A", false},
        {"ANSI_X3.4-1968", 'q', "q", false},  {"ANSI_X3.4-1968", 0x82, "?", false},   // e acute
        {"ANSI_X3.4-1968", 0x01, "?", false}, {"ANSI_X3.4-1968", 0x7F, "?", false},   // smiley, house
        {"ANSI_X3.4-1968", 0x00, " ", false}, {"ANSI_X3.4-1968", 0xFF, " ", false},   // blanks
        {"ANSI_X3.4-1968", 0xC9, "?", false},                                         // double corner
        {"ISO-8859-1", 0x82, "\xe9", false},  {"ISO-8859-1", 0xAB, "\xbd", false},    // e acute, one half
        {"ISO-8859-1", 0xE1, "\xdf", false},  {"ISO-8859-1", 0xFF, "\xa0", false},    // sharp s, no-break space
        {"ISO-8859-1", 0xE0, "?", false},     {"ISO-8859-1", 0xC4, "q", true},        // alpha; the rule
        {"ISO-8859-15", 0x82, "\xe9", false}, {"ISO-8859-15", 0xAB, "?", false},      // one half is gone there
        {"KOI8-R", 0xC4, "q", true},          {"KOI8-R", 0xC9, "\xa5", false},        // the double corner it has
        {"KOI8-R", 0xDB, "?", false},                                                 // full block: 8Dh, a C1 byte
        {"CP1252", 0x9F, "?", false},         {"CP1252", 0x82, "\xe9", false},        // f hook would be 83h, a C1 control
        {"EUC-JP", 0xE0, "?", false},         {"EUC-JP", 'z', "z", false},            // alpha takes two bytes there
        {"NO-SUCH-CHARSET", 0x82, "?", false}, {"NO-SUCH-CHARSET", 0xDA, "l", true},
    };
    // clang-format on
    for (const glyph_case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " byte " + std::to_string(c.cell));
        glyph_encoding encoding = glyph_encoding::for_charset(c.charset);
        EXPECT_FALSE(encoding.utf8());
        EXPECT_EQ(encoding.bytes(c.cell), c.bytes);
        EXPECT_EQ(encoding.line_drawing(c.cell), c.line_drawing);
    }
}

// Sets LC_ALL, LC_CTYPE and LANG for one test and puts them back after it.
class locale_environment : public testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const char* value = std::getenv(names[i]);
            if (value != nullptr) kept[i] = value;
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < names.size(); ++i) set(names[i], kept[i]);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    static constexpr std::array<const char*, 3> names = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::array<std::optional<std::string>, 3> kept;
};

TEST_F(locale_environment, the_locale_decides_and_the_program_stays_in_the_c_locale) {
    struct locale_case {
        std::optional<std::string> lc_all, lc_ctype, lang;
        bool utf8;
        std::string e_acute;  // byte 82h as it goes out
    };
    const std::string utf8_e_acute = "\xc3\xa9";
    // clang-format off
    const locale_case cases[] = {
        {"C", std::nullopt, "C.UTF-8", false, "?"},
        {"C.UTF-8", std::nullopt, std::nullopt, true, utf8_e_acute},
        {std::nullopt, std::nullopt, std::nullopt, false, "?"},                // none at all: C
        {std::nullopt, "C.UTF-8", "C", true, utf8_e_acute},                    // LC_CTYPE before LANG
        {std::nullopt, std::nullopt, "xx_XX.UTF-8", true, utf8_e_acute},       // not installed: its name
        {std::nullopt, std::nullopt, "xx_XX.ISO-8859-1@euro", false, "\xe9"},
        {std::nullopt, std::nullopt, "xx_XX", false, "?"},
    };
    // clang-format on
    for (const locale_case& c : cases) {
        SCOPED_TRACE(c.lc_all.value_or("-") + " " + c.lc_ctype.value_or("-") + " " + c.lang.value_or("-"));
        set("LC_ALL", c.lc_all);
        set("LC_CTYPE", c.lc_ctype);
        set("LANG", c.lang);
        glyph_encoding encoding = glyph_encoding::for_locale();
        EXPECT_EQ(encoding.utf8(), c.utf8);
        EXPECT_EQ(encoding.bytes(0x82), c.e_acute);
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    }
}

}  // namespace
}  // namespace korvat
