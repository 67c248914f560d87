/*
 * Checks the code page 437 table in both directions, from byte to glyph and from code point back
 * to byte. The loops compare the three lookups with one another, while the spot values pin them to
 * fixed numbers, since a table wrong in the same way everywhere would still agree with itself.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvat {
namespace {

// Reads one UTF-8 character; enough for the glyphs of the table.
char32_t decode_utf8(std::string_view bytes) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended where char is
    // signed.
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
    // The length alone picks the formula: E2 94 80 gives 0x2000 + 0x500 + 0 = 0x2500. Any other
    // length yields a value that is no code point, so the comparison fails.
    switch (bytes.size()) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return 0xFFFFFFFF;
    }
}

TEST(cp437, every_byte_but_zero_has_a_glyph_of_its_own) {
    std::set<char32_t> seen;
    // Zero is left out because it shares the blank, 0x0020, with byte 0x20; insert reports false
    // for a repeated glyph.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_TRUE(seen.insert(cp437_code_point(static_cast<unsigned char>(byte))).second);
    }
}

TEST(cp437, spot_values_of_the_table) {
    struct row {
        unsigned char byte;
        char32_t code_point;
    };
    const row rows[] = {
        {0x00, 0x0020}, {0x01, 0x263A}, {0x10, 0x25BA}, {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7F, 0x2302},
        {0x82, 0x00E9}, {0xB2, 0x2593}, {0xB3, 0x2502}, {0xBF, 0x2510}, {0xC0, 0x2514}, {0xC4, 0x2500}, {0xD9, 0x2518},
        {0xDA, 0x250C}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.byte));
        EXPECT_EQ(cp437_code_point(r.byte), r.code_point);
    }
}

TEST(cp437, glyphs_are_the_utf8_of_their_code_points) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(decode_utf8(cp437_glyph(b)), cp437_code_point(b));
    }
    EXPECT_EQ(cp437_glyph(0xC4), "\xE2\x94\x80");
    EXPECT_EQ(cp437_glyph(0x82), "\xC3\xA9");
    EXPECT_EQ(cp437_glyph('A'), "A");
    EXPECT_EQ(cp437_glyph(0x00), " ");
}

TEST(cp437, code_points_lead_back_to_their_bytes) {
    // Zero cannot make the round trip: its code point 0x0020 leads back to 0x20.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(cp437_byte(cp437_code_point(b)), b);
    }
}

TEST(cp437, characters_outside_the_code_page_have_no_byte) {
    for (char32_t c : {char32_t{0x20AC}, char32_t{0x0100}, char32_t{0x4E00}, char32_t{0x1F600}}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(cp437_byte(c), std::nullopt);
    }
}

TEST(cp437, look_alike_code_points_find_the_same_byte) {
    // The table shows 0xE1 as 0x00DF, so two code points lead to this one byte.
    EXPECT_EQ(cp437_byte(0x03B2), 0xE1);  // beta for sharp s
    EXPECT_EQ(cp437_byte(0x25B6), 0x10);
    EXPECT_EQ(cp437_byte(0x25C0), 0x11);
}

}  // namespace
}  // namespace korvat
