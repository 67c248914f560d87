// ASCII upper-casing, as answers and DOS names use it.

#include <gtest/gtest.h>

#include <string>

#include "text/text_case.h"

namespace korvat {
namespace {

TEST(text_case, upper_case_changes_a_to_z_only) {
    struct row {
        std::string in;
        std::string out;
    };
    // The characters @ [ ` { sit just outside the letter ranges and catch a bound that is off by
    // one. The explicit length 3 keeps the text from ending at its zero byte.
    const row table[] = {
        {"", ""},
        {"orders", "ORDERS"},
        {"Mixed Case 09", "MIXED CASE 09"},
        {"az AZ @[`{ _-.", "AZ AZ @[`{ _-."},
        {"\x81\xa4\x84\x94z", "\x81\xa4\x84\x94Z"},  // letters above 127 stay
        {std::string("a\0b", 3), std::string("A\0B", 3)},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.in);
        // The in-place call needs a copy, as the row is const and its input is used again below.
        std::string text = r.in;
        upper_case_in_place(text);
        EXPECT_EQ(text, r.out);
        EXPECT_EQ(upper_cased(r.in), r.out);
    }
}

TEST(text_case, upper_case_leaves_every_byte_but_lower_letters) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    std::string upper = all;
    upper_case_in_place(upper);
    for (int byte = 0; byte < 256; ++byte) {
        const int expected = byte >= 'a' && byte <= 'z' ? byte - 32 : byte;
        // Without the cast, bytes above 127 would compare as negative numbers where char is
        // signed.
        EXPECT_EQ(static_cast<unsigned char>(upper[static_cast<std::size_t>(byte)]), expected) << byte;
    }
}

}  // namespace
}  // namespace korvat
