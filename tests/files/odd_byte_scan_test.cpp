// The scan that ends the reader's plain lines, against a byte-at-a-time
// search at every length and alignment, with the bytes around the text
// chosen so that reading past either end would change the answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/odd_byte_scan.h"
#include "tests/support/scan_widths.h"

namespace korvat::tests {
namespace {

std::size_t first_odd_byte_one_at_a_time(std::string_view text) {
    bool after_carriage_return = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        if (byte == '\0' || byte == '\x1a' || (byte == '\n') != after_carriage_return) return at;
        after_carriage_return = byte == '\r';
    }
    return text.size();
}

// Mostly plain lines, so that the first odd byte falls anywhere in a block
// or in a group of four, at their edges or nowhere.
std::string random_text(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    while (text.size() < size) {
        const int roll = percent(random);
        if (roll < 60)
            text += 'a';
        else if (roll < 90)
            text += "\r\n";
        else
            text += std::string_view("\r\n\0\x1a", 4)[static_cast<std::size_t>(roll % 4)];
    }
    text.resize(size);
    return text;
}

// The scans of both widths, the wide one where the CPU has it.
std::vector<bool> odd_byte_scan_widths() {
    static const bool wide_available = wide_odd_byte_scan;
    return scan_widths(wide_available);
}

TEST(odd_byte_scan, finds_what_a_byte_at_a_time_search_finds_at_every_length_and_alignment) {
    for (const bool wide : odd_byte_scan_widths()) {
        const with_scan_width width(wide_odd_byte_scan, wide);
        std::mt19937 random(1979);
        for (std::size_t size = 0; size <= 300; ++size) {
            for (int round = 0; round < 200; ++round) {
                // A CR before the text would pair with a leading LF, an LF after
                // it with a trailing CR: neither may be seen.
                const std::size_t offset = static_cast<std::size_t>(round % 16);
                const std::string around =
                    std::string(offset, '\r') + random_text(random, size) + std::string("\n\0", 2);
                const std::string_view text = std::string_view(around).substr(offset, size);
                SCOPED_TRACE(testing::Message()
                             << (wide ? "wide" : "narrow") << " size " << size << " round " << round);
                ASSERT_EQ(first_odd_byte(text), first_odd_byte_one_at_a_time(text));
            }
        }
    }
}

// Plain lines with one odd byte put at every place, so that it falls in
// each block of a group of four and behind it.
TEST(odd_byte_scan, finds_a_lone_odd_byte_anywhere_in_long_plain_text) {
    std::string plain;
    while (plain.size() < 300) plain += "store 1 to x\r\n";
    for (const bool wide : odd_byte_scan_widths()) {
        const with_scan_width width(wide_odd_byte_scan, wide);
        for (char odd : {'\0', '\x1a', '\n', '\r'}) {
            for (std::size_t at = 1; at < plain.size(); ++at) {
                std::string text = plain;
                text[at] = odd;
                SCOPED_TRACE(::testing::Message()
                             << (wide ? "wide" : "narrow") << " byte " << static_cast<int>(odd) << " at " << at);
                ASSERT_EQ(first_odd_byte(text), first_odd_byte_one_at_a_time(text));
            }
        }
        EXPECT_EQ(first_odd_byte(plain), plain.size());
    }
}

// Lines that end in a lone CR: every NUL, 1Ah or LF is odd, at every
// length and alignment, with the same bytes around the text.
TEST(odd_byte_scan, of_cr_lines_finds_the_first_nul_end_of_text_or_line_feed) {
    std::mt19937 random(1984);
    for (std::size_t size = 0; size <= 80; ++size) {
        for (int round = 0; round < 200; ++round) {
            const std::size_t offset = static_cast<std::size_t>(round % 16);
            const std::string around = std::string(offset, '\n') + random_text(random, size) + std::string("\n\0", 2);
            const std::string_view text = std::string_view(around).substr(offset, size);
            SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);
            ASSERT_EQ(first_odd_byte_of_cr_lines(text),
                      std::min(text.find_first_of(std::string_view("\0\x1a\n", 3)), text.size()));
        }
    }
}

}  // namespace
}  // namespace korvat::tests
