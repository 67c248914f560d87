// How the tables are numbered and named, and the prefix lookup the module
// rewriter relies on.

#include "convert/rename_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace korvat {
namespace {

using namespace std::string_view_literals;

// index counts from 1, as the numbers in the new names do, and must be at least 1, while entries()
// counts from 0.
void expect_entry(const rename_table& table, std::size_t index, std::string_view generic, std::string_view renamed) {
    SCOPED_TRACE(index);
    // A fatal check, since the next lines would otherwise read past the last entry. It leaves only
    // this helper; the calling test goes on.
    ASSERT_LE(index, table.size());
    EXPECT_EQ(table.entries()[index - 1].generic_name, generic);
    EXPECT_EQ(table.entries()[index - 1].new_name, renamed);
}

TEST(rename_tables, worked_example_with_stem_orders) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    EXPECT_EQ(tables.update.size(), 35u);
    EXPECT_EQ(tables.inquiry.size(), 27u);
    EXPECT_EQ(tables.report.size(), 27u);
    expect_entry(tables.update, 1, "addrec", "ORDERS1");
    expect_entry(tables.update, 2, "calcul", "ORDERS2");
    expect_entry(tables.update, 3, "chk_dupl", "ORDERS3");
    expect_entry(tables.update, 35, "zoom", "ORDERS35");
    expect_entry(tables.inquiry, 1, "calcul", "ORDERS1");
    expect_entry(tables.inquiry, 27, "zoom", "ORDERS27");
    expect_entry(tables.report, 1, "adv_line", "ORDERS1");
    expect_entry(tables.report, 27, "brk9_ft", "ORDERS27");
}

// Ties each table to the profile list it is built from, for both profiles, so that a changed list
// needs no edit here. The position in the list is the only source of the number.
TEST(rename_tables, entries_follow_their_list_and_number_from_one) {
    for (const conversion_profile* profile : {&korvat_profile, &korvat1_profile}) {
        const rename_tables tables = build_rename_tables("CUSTOMER", *profile);
        const std::array<std::pair<const rename_table*, std::span<const std::string_view>>, 3> pairs{{
            {&tables.update, profile->update_names},
            {&tables.inquiry, profile->inquiry_names},
            {&tables.report, profile->report_names},
        }};
        for (const auto& [table, names] : pairs) {
            // Sizes must agree before the loop, which indexes the table by positions of the list.
            ASSERT_EQ(table->size(), names.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                SCOPED_TRACE(testing::Message() << profile->program << " " << names[i]);
                EXPECT_EQ(table->entries()[i].generic_name, names[i]);
                // No padding: 9 characters up to index 9, 10 from index 10.
                EXPECT_EQ(table->entries()[i].new_name.size(), i < 9 ? 9u : 10u);
            }
        }
    }
    // The step from one digit to two, with names: position 8 gives CUSTOMER9 and position 9 gives
    // CUSTOMER10.
    const rename_tables tables = build_rename_tables("CUSTOMER", korvat_profile);
    expect_entry(tables.update, 9, "disfld", "CUSTOMER9");
    expect_entry(tables.update, 10, "disp_cal", "CUSTOMER10");
}

TEST(rename_tables, new_names_keep_the_stem_as_typed) {
    const rename_tables lower = build_rename_tables("orders", korvat_profile);
    expect_entry(lower.update, 1, "addrec", "orders1");
    const rename_tables mixed = build_rename_tables("OrD", korvat1_profile);
    expect_entry(mixed.report, 27, "brk9_ft", "OrD27");
}

// Assigning over a table in use must replace both the new names and the lookup. The lookup answers
// with a position from 0, so zoom, number 35, is found at 34.
TEST(rename_tables, rebuild_for_the_next_file_takes_its_stem) {
    rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    tables = build_rename_tables("ACCT", korvat_profile);
    expect_entry(tables.update, 1, "addrec", "ACCT1");
    expect_entry(tables.inquiry, 2, "chk_fils", "ACCT2");
    EXPECT_EQ(tables.update.first_entry_at("zoom"), 34u);
}

// Stem and number are joined with nothing between them: ORD with entry 11 and ORD1 with entry 1
// both give ORD11. New names can be told apart within one stem's table, but not across stems.
TEST(rename_tables, stems_that_end_in_digits_can_give_equal_names) {
    const rename_tables ord = build_rename_tables("ORD", korvat_profile);
    const rename_tables ord1 = build_rename_tables("ORD1", korvat_profile);
    EXPECT_EQ(ord.update.entries()[10].new_name, "ORD11");
    EXPECT_EQ(ord1.update.entries()[0].new_name, "ORD11");
}

// The text may run on after the name, which is how "listall" finds list at 21. It must hold the
// whole name from its first byte, so the cut go_to and the leading blank find nothing. A
// default-constructed table can be asked too and finds nothing.
TEST(rename_tables, first_entry_at_finds_the_name_the_text_begins_with) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    const rename_table& update = tables.update;
    EXPECT_EQ(update.first_entry_at("addrec"), 0u);
    EXPECT_EQ(update.first_entry_at("listall"), 21u);
    EXPECT_EQ(update.first_entry_at("go_top with 1"), 18u);
    EXPECT_EQ(update.first_entry_at("go_to"), rename_table::npos);
    EXPECT_EQ(update.first_entry_at(" addrec"), rename_table::npos);
    EXPECT_EQ(update.first_entry_at("ADDREC"), rename_table::npos);
    EXPECT_EQ(update.first_entry_at(""), rename_table::npos);
    EXPECT_EQ(rename_table().first_entry_at("addrec"), rename_table::npos);
}

// Several names can begin the same text, and the lowest position wins, not the longest name. For
// "addrec" the names at 0, 1, 4 and 6 all fit and 0 is returned; for "addre" the full name drops
// out and 1 wins over its duplicate at 4.
TEST(name_index, of_names_that_begin_one_another_the_lowest_placed_wins) {
    constexpr std::array names{"addrec"sv, "add"sv, ""sv, "zoom"sv, "add"sv, "\xb3x"sv, "ad"sv};
    const name_index index(names);
    EXPECT_EQ(index.lowest_prefix_of("addrec"), 0u);
    EXPECT_EQ(index.lowest_prefix_of("addre"), 1u);
    EXPECT_EQ(index.lowest_prefix_of("add"), 1u);
    EXPECT_EQ(index.lowest_prefix_of("ad"), 6u);
    EXPECT_EQ(index.lowest_prefix_of("a"), name_index::no_name);
    EXPECT_EQ(index.lowest_prefix_of("zoomed"), 3u);
    // The first byte is above 7Fh and negative where char is signed, so a lookup by first byte has
    // to treat it as unsigned.
    EXPECT_EQ(index.lowest_prefix_of("\xb3xy"), 5u);
    EXPECT_EQ(index.lowest_prefix_of("x"), name_index::no_name);
    // Placed before the longer name it begins: the shorter wins on the longer.
    constexpr std::array shorter_first{"add"sv, "addrec"sv};
    EXPECT_EQ(name_index(shorter_first).lowest_prefix_of("addrec"), 0u);
}

// The first eight bytes of a name are compared as one word, the rest byte by byte.
TEST(name_index, names_longer_than_a_word_are_compared_to_their_end) {
    // The names sit around the eight-byte limit: brk1_head and brk1_heat share their first eight
    // bytes and differ in the ninth, disp_msg fills the word exactly, and brk1 is shorter. The sv
    // suffix keeps the NUL, so the last name is two bytes long.
    constexpr std::array names{"brk1_head"sv, "brk1_heat"sv, "disp_msg"sv, "brk1"sv, "a\0"sv};
    const name_index index(names);
    EXPECT_EQ(index.lowest_prefix_of("brk1_head"), 0u);
    EXPECT_EQ(index.lowest_prefix_of("brk1_heat && more"), 1u);
    EXPECT_EQ(index.lowest_prefix_of("brk1_hea"), 3u);
    // Eight bytes agree with both long names and the ninth with neither, so the answer falls back
    // to the shorter brk1 at 3.
    EXPECT_EQ(index.lowest_prefix_of("brk1_heax"), 3u);
    EXPECT_EQ(index.lowest_prefix_of("disp_msg"), 2u);
    EXPECT_EQ(index.lowest_prefix_of("disp_ms"), name_index::no_name);
    EXPECT_EQ(index.lowest_prefix_of("disp_mse"), name_index::no_name);
    EXPECT_EQ(index.lowest_prefix_of("brk"), name_index::no_name);
    EXPECT_EQ(index.lowest_prefix_of("a"), name_index::no_name);  // the zeros behind it are no NUL of a name
    // The length is given because a string_view made from a plain literal would end at the NUL and
    // hold only "a".
    EXPECT_EQ(index.lowest_prefix_of(std::string_view("a\0c", 3)), 4u);
}

}  // namespace
}  // namespace korvat
