// The one-pass scan of read chunks for pair places and odd bytes, with the
// vectors and with the fallback forced: held against a plain model of the
// whole text, cut into chunks at every place, with a pair or an odd byte
// at every offset of the 32-byte blocks.

#include "files/chunk_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/odd_byte_scan.h"

namespace korvat::tests {
namespace {

// The pairs share bytes: 'd' starts two of them, and 'o' ends one and starts another, so in "doc"
// the places 0 and 1 both count. Case matters, as "OC" and "oc" are separate pairs.
constexpr std::array<scan_pair, 5> pairs{{{'O', 'C'}, {'&', 'f'}, {'d', 'x'}, {'o', 'c'}, {'d', 'o'}}};

bool is_pair(char first, char second) {
    for (const scan_pair& pair : pairs)
        if (pair[0] == first && pair[1] == second) return true;
    return false;
}

// The places by their definitions, over the text as one piece.
scanned_places modelled(std::string_view text) {
    scanned_places places;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at + 1 < text.size() && is_pair(text[at], text[at + 1])) places.pairs.push_back(at);
        const bool after_cr = at > 0 && text[at - 1] == '\r';
        // An odd byte is a NUL, a 1Ah, an LF without a CR before it, or anything but an LF behind
        // a CR. In "\r\r\n" the second CR is odd at 1 and the LF at 2 is not. A CR that ends the
        // text is not odd for that. As one condition covers all cases, a NUL behind a CR is listed
        // once.
        if (text[at] == '\0' || text[at] == '\x1a' || (text[at] == '\n') != after_cr) places.odd_bytes.push_back(at);
    }
    return places;
}

scanned_places scanned(std::string_view text, const std::vector<std::size_t>& chunk_ends,
                       chunk_scan::instructions use) {
    // One scan object takes all chunks of a text, since a chunk's last byte may start a pair or be
    // a CR. The results are compared with places in the whole text, so they must count from the
    // start of the first chunk.
    chunk_scan scan(pairs, use);
    scanned_places places;
    std::size_t from = 0;
    // The ends must not fall and must stay within the text; two equal ones give an empty chunk.
    // What lies behind the last end is scanned after the loop; with no ends that is the whole
    // text.
    for (std::size_t end : chunk_ends) {
        scan.scan(text.substr(from, end - from), places);
        from = end;
    }
    scan.scan(text.substr(from), places);
    return places;
}

// The lists are compared in order, so a place listed twice or out of turn fails too.
void expect_places(const scanned_places& got, const scanned_places& expected) {
    EXPECT_EQ(got.pairs, expected.pairs);
    EXPECT_EQ(got.odd_bytes, expected.odd_bytes);
}

std::string random_text(std::mt19937& random, std::size_t size) {
    // The length is given because the NUL inside would otherwise end the view early.
    static constexpr std::string_view alphabet{"dxoOC&f\r\n\0\x1a ", 12};
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[pick(random)];
    return text;
}

class chunk_scan_test : public testing::TestWithParam<chunk_scan::instructions> {};

TEST_P(chunk_scan_test, finds_what_the_model_finds_in_one_chunk) {
    std::mt19937 random(11);
    // The sizes cover the empty text, texts shorter than a block, and four blocks with up to 12
    // bytes behind them.
    for (std::size_t size = 0; size <= 140; ++size) {
        for (int round = 0; round < 20; ++round) {
            const std::string text = random_text(random, size);
            SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);
            const scanned_places got = scanned(text, {}, GetParam());
            expect_places(got, modelled(text));
            // The reader's own scan stops at the first odd byte listed.
            EXPECT_EQ(first_odd_byte(text), got.odd_bytes.empty() ? text.size() : got.odd_bytes.front());
        }
    }
}

TEST_P(chunk_scan_test, finds_the_same_across_a_chunk_end_at_every_place) {
    std::mt19937 random(12);
    for (int round = 0; round < 30; ++round) {
        const std::string text = random_text(random, 100);
        const scanned_places expected = modelled(text);
        // Ends 0 and 100 leave the first or the last chunk empty.
        for (std::size_t end = 0; end <= text.size(); ++end) {
            SCOPED_TRACE(testing::Message() << "round " << round << " chunk end " << end);
            expect_places(scanned(text, {end}, GetParam()), expected);
        }
    }
}

TEST_P(chunk_scan_test, finds_the_same_in_chunks_of_any_size) {
    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        const std::string text = random_text(random, random() % 600);
        std::vector<std::size_t> ends;
        // Steps run from 0 to 69, so chunks can be empty and none is longer than two blocks and
        // five bytes.
        for (std::size_t end = random() % 70; end < text.size(); end += random() % 70) ends.push_back(end);
        SCOPED_TRACE(testing::Message() << "round " << round);
        expect_places(scanned(text, ends, GetParam()), modelled(text));
    }
}

// One thing in plain text, at every offset of the blocks and with the chunk
// cut at every place: before it, inside it, after it.
TEST_P(chunk_scan_test, finds_one_pair_or_odd_byte_at_every_offset) {
    struct thing {
        std::string_view text;
        std::vector<std::size_t> pairs;  // from where the text stands
        std::vector<std::size_t> odd_bytes;
    };
    // In "d\ro" the CR parts the letters, so there is no pair, and the 'o' is odd at 2 for
    // following a CR.
    const std::vector<thing> things{
        {"do", {0}, {}},   {"dx", {0}, {}}, {"&f", {0}, {}},  {"OC", {0}, {}},  {std::string_view("\0", 1), {}, {0}},
        {"\x1a", {}, {0}}, {"\n", {}, {0}}, {"\ry", {}, {1}}, {"\r\n", {}, {}}, {"\r\r\n", {}, {1}},
        {"d\ro", {}, {2}},
    };
    for (const thing& t : things) {
        for (std::size_t offset = 0; offset + t.text.size() <= 80; ++offset) {
            // 'y' is in no pair and is odd only behind a CR, so the filler adds no places of its
            // own. 80 bytes make two blocks and a tail of 16.
            std::string text(80, 'y');
            text.replace(offset, t.text.size(), t.text);
            scanned_places expected;
            for (std::size_t at : t.pairs) expected.pairs.push_back(offset + at);
            for (std::size_t at : t.odd_bytes) expected.odd_bytes.push_back(offset + at);
            for (std::size_t end = 0; end <= text.size(); ++end) {
                SCOPED_TRACE(testing::Message() << "thing " << testing::PrintToString(std::string(t.text)) << " at "
                                                << offset << " chunk end " << end);
                expect_places(scanned(text, {end}, GetParam()), expected);
            }
        }
    }
}

TEST(chunk_scan, uses_no_vectors_when_told_to) {
    EXPECT_FALSE(chunk_scan(pairs, chunk_scan::instructions::plain).uses_vectors());
#if defined(__x86_64__)
    EXPECT_EQ(chunk_scan(pairs).uses_vectors(), __builtin_cpu_supports("avx2") != 0);
#endif
}

// Runs each TEST_P above once per value; the lambda's "best" and "plain" end the test names, which
// must differ.
INSTANTIATE_TEST_SUITE_P(instructions, chunk_scan_test,
                         testing::Values(chunk_scan::instructions::best, chunk_scan::instructions::plain),
                         [](const testing::TestParamInfo<chunk_scan::instructions>& param) {
                             return param.param == chunk_scan::instructions::best ? "best" : "plain";
                         });

}  // namespace
}  // namespace korvat::tests
