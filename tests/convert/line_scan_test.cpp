// The quick look the driver takes at each line before it copies it: the
// search for the rewriter's anchor pairs against a plain search at every
// length, start and alignment, and the answer "may this line change?"
// against the rules' patterns searched one by one.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convert/module_rewriter.h"
#include "convert/pair_search.h"
#include "convert/rename_tables.h"
#include "profiles/conversion_profile.h"
#include "tests/support/module_rules_model.h"
#include "tests/support/scan_widths.h"

namespace korvat::tests {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr pair_search<3> three_pairs{{byte_pair{'d', 'o'}, byte_pair{'&', 'f'}, byte_pair{'o', 'o'}}};

std::size_t plain_find(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at + 1 < text.size(); ++at) {
        for (std::string_view pair : {"do", "&f", "oo"})
            if (text.substr(at, 2) == pair) return at;
    }
    return npos;
}

// Bytes that make pairs, halves of pairs, NULs and others, so that hits
// fall at every place of a block, at its edges and at the text's end.
std::string random_text(std::mt19937& random, std::size_t size) {
    static constexpr std::string_view alphabet{"do&f \0x\xff", 8};
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[pick(random)];
    return text;
}

// The searches of both widths, the wide one where the CPU has it.
std::vector<bool> search_widths() {
    static const bool wide_available = wide_pair_search;
    return scan_widths(wide_available);
}

std::vector<std::size_t> places_visited(std::string_view text, std::size_t from) {
    std::vector<std::size_t> places;
    three_pairs.any_place(text, from, [&](std::size_t place) {
        places.push_back(place);
        return false;
    });
    return places;
}

std::vector<std::size_t> plain_places(std::string_view text, std::size_t from) {
    std::vector<std::size_t> places;
    for (std::size_t at = plain_find(text, from); at != npos; at = plain_find(text, at + 1)) places.push_back(at);
    return places;
}

TEST(pair_search, finds_what_a_plain_search_finds_at_every_length_and_start) {
    for (const bool wide : search_widths()) {
        const with_scan_width width(wide_pair_search, wide);
        std::mt19937 random(7);
        // From 49 bytes on, a text has room for a wide block after its
        // first narrow one.
        for (std::size_t size = 0; size <= 110; ++size) {
            for (int round = 0; round < 20; ++round) {
                // The text sits at a varying offset inside a larger string, so
                // the blocks fall at every alignment and bytes beyond the text
                // (here pairs) must not be taken for hits. Mostly bytes of no
                // pair, so that blocks without a hit come before the hits.
                std::string around = random_text(random, size + 40);
                for (char& byte : around)
                    if (random() % 8 != 0) byte = 'x';
                const std::size_t offset = random() % 20;
                const std::string_view text = std::string_view(around).substr(offset, size);
                for (std::size_t from = 0; from <= size; ++from) {
                    SCOPED_TRACE(testing::Message() << "wide " << wide << " size " << size << " from " << from);
                    ASSERT_EQ(three_pairs.find_in(text, from), plain_find(text, from));
                    ASSERT_EQ(places_visited(text, from), plain_places(text, from));
                }
            }
        }
    }
}

// One pair alone in a text of bytes that make none, at every place: it
// falls at each edge of the narrow and the wide blocks.
TEST(pair_search, finds_a_lone_pair_at_every_place) {
    for (const bool wide : search_widths()) {
        const with_scan_width width(wide_pair_search, wide);
        for (std::size_t at = 0; at + 2 <= 200; ++at) {
            std::string text(200, 'x');
            text.replace(at, 2, "&f");
            SCOPED_TRACE(testing::Message() << "wide " << wide << " at " << at);
            ASSERT_EQ(three_pairs.find_in(text, 0), at);
            ASSERT_EQ(places_visited(text, 0), std::vector<std::size_t>{at});
        }
    }
}

TEST(pair_search, ignores_a_pair_that_would_be_completed_after_the_text) {
    for (std::size_t size = 1; size <= 40; ++size) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        const std::string around = std::string(size - 1, 'x') + "do";
        EXPECT_EQ(three_pairs.find_in(std::string_view(around).substr(0, size), 0), npos);
    }
}

// The rules' patterns, searched for one by one.
bool some_rule_applies(const std::string& line, const rename_table& table, const std::string& stem) {
    return model_module_rewrite(line, table, stem).applied != module_rule::none;
}

std::string random_line(std::mt19937& random, const rename_table& table, const std::string& stem) {
    std::vector<std::string> pieces{"do ",
                                    "procedure ",
                                    "PROCEDURE ",
                                    "set filter to &filt_str",
                                    ".ndx",
                                    ".nd",
                                    "dx",
                                    "set filter to &filt_st",
                                    "oc",
                                    "OC",
                                    "&f",
                                    stem,
                                    " ",
                                    "x",
                                    "   store m_count to m_total",
                                    std::string(1, '\0')};
    for (const rename_entry& entry : table.entries()) pieces.push_back(entry.generic_name);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string line;
    for (std::size_t n = random() % 8; n > 0; --n) line += pieces[pick(random)];
    return line;
}

// A run of lines no rule can touch ends at the first line that holds one
// of the patterns whole; a line that only holds a pattern's byte pair stays
// in the run. What stands behind a line's end is no part of the line.
TEST(module_unchanged_lines, end_at_the_first_line_that_holds_a_pattern) {
    struct example {
        std::string_view lines;
        std::size_t run;
    };
    constexpr example examples[] = {
        {"", 0},
        {"x = 1\r\n\r\nstore 2 to y\r\n", 23},
        {"x = 1\r\n   do addrec\r\ny\r\n", 7},
        {"x = 1\r\nlocal m\r\ny\r\n", 19},                    // "oc", and no rule
        {"* Procedure.: addrec\r\nPROCEDURE ORDER\r\n", 39},  // not whole
        {"x\r\ndo while .t.\r\n", 3},                         // whole, though no name follows
        {"local m, dox && do addrec\r\nx\r\n", 0},            // a pair alone, then a pattern
        {"x = 1\r\nuse a.nd\r\nxy\r\n", 21},                  // "dx" cut by the line end is no pair
        {"do\r\n", 4},
        {"a\r\nb\r\nset filter to &filt_str\r\n", 6},
        {"a\r\nset filter to &filt_st\r\nuse x.ndx\r\n", 27},
        {"a\r\nPROCEDURE ORD\r\nERS\r\nPROCEDURE ORDERSX\r\n", 23},  // the stem cut by the line end
    };
    for (const example& e : examples) {
        SCOPED_TRACE(e.lines);
        EXPECT_EQ(module_unchanged_lines(e.lines, "ORDERS"), e.run);
    }
}

// The lines of random texts, the run against each line by itself: it ends
// before the first line that holds a pattern, and no line of it changes.
TEST(module_unchanged_lines, ends_where_a_pattern_first_stands_whole) {
    std::mt19937 random(5);
    const std::string stem = "ORDERS";
    const rename_tables tables = build_rename_tables(stem, korvat_profile);
    for (int n = 0; n < 3000; ++n) {
        std::string lines;
        std::size_t expected = npos;
        for (std::size_t count = random() % 6; count > 0; --count) {
            const std::string line = random_line(random, tables.update, stem);
            const bool holds_a_pattern = line.find("PROCEDURE " + stem) != npos ||
                                         line.find("set filter to &filt_str") != npos || line.find(".ndx") != npos ||
                                         line.find("procedure ") != npos || line.find("do ") != npos;
            if (expected == npos && holds_a_pattern) expected = lines.size();
            if (expected == npos) {
                ASSERT_FALSE(module_line_may_change(line, tables.update, stem)) << line;
            }
            lines += line + "\r\n";
        }
        ASSERT_EQ(module_unchanged_lines(lines, stem), expected == npos ? lines.size() : expected) << lines;
    }
}

// The search goes on from any line's start as a search of the lines from
// there would, and names the place of a pattern that stands whole in the
// line it stops at: the match of that line begins there.
TEST(module_changed_line, goes_on_from_each_line_as_a_search_from_there) {
    std::mt19937 random(9);
    const std::string stem = "ORDERS";
    const rename_tables tables = build_rename_tables(stem, korvat_profile);
    for (const bool wide : search_widths()) {
        const with_scan_width width(wide_pair_search, wide);
        for (int n = 0; n < 1000; ++n) {
            std::string lines;
            for (std::size_t count = random() % 12; count > 0; --count) {
                lines += random() % 3 == 0 ? random_line(random, tables.update, stem) : std::string(random() % 70, 'x');
                lines += "\r\n";
            }
            for (std::size_t from = 0; from < lines.size(); from = lines.find('\n', from) + 1) {
                SCOPED_TRACE(testing::Message() << "wide " << wide << " from " << from << " lines " << lines);
                const std::size_t run = module_unchanged_lines(std::string_view(lines).substr(from), stem);
                const changed_line changed = module_changed_line(lines, from, stem);
                if (from + run == lines.size()) {
                    ASSERT_EQ(changed.start, npos);
                    continue;
                }
                ASSERT_EQ(changed.start, from + run);
                const std::size_t end = lines.find("\r\n", changed.start);
                const std::string line = lines.substr(changed.start, end - changed.start);
                ASSERT_LT(changed.place, end);
                ASSERT_GE(changed.place, changed.start);
                std::string from_place = line;
                std::string from_start = line;
                const auto ahead_from_place =
                    rewrite_module_line(from_place, tables.update, stem, changed.place - changed.start);
                const auto ahead_from_start = rewrite_module_line(from_start, tables.update, stem);
                ASSERT_EQ(from_place, from_start);
                ASSERT_EQ(ahead_from_place.size(), ahead_from_start.size());
            }
        }
    }
}

TEST(module_line_may_change, is_true_exactly_where_a_rule_applies) {
    std::mt19937 random(11);
    int applied = 0;
    for (const conversion_profile* profile : {&korvat_profile, &korvat1_profile}) {
        for (const std::string stem : {"ORDERS", "do", "O"}) {
            const rename_tables tables = build_rename_tables(stem, *profile);
            for (const rename_table* table : {&tables.update, &tables.inquiry, &tables.report}) {
                for (int n = 0; n < 3000; ++n) {
                    const std::string line = random_line(random, *table, stem);
                    const bool expected = some_rule_applies(line, *table, stem);
                    applied += expected;
                    ASSERT_EQ(module_line_may_change(line, *table, stem), expected) << "line \"" << line << "\"";
                    if (expected) continue;
                    std::string rewritten = line;
                    EXPECT_TRUE(rewrite_module_line(rewritten, *table, stem).empty());
                    EXPECT_EQ(rewritten, line);
                }
            }
        }
    }
    // Both answers must come often, or agreement proves little.
    EXPECT_GT(applied, 10000);
    EXPECT_LT(applied, 44000);
}

}  // namespace
}  // namespace korvat::tests
