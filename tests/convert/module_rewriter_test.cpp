// Module rules of korvat, one table per program type: the worked examples
// and the edge cases where the order of the rules or of the entries decides.

#include "convert/module_rewriter.h"

#include <gtest/gtest.h>

#include "tests/convert/module_cases.h"

namespace korvat::tests {
namespace {

using enum table_kind;
using lines = std::vector<std::string>;

// A rewritten declaration and a rewritten call differ in how much of the line survives. A
// declaration replaces the whole line, so the indent, a leading asterisk and a trailing remark are
// all lost, while a call has only the generic name swapped and keeps what stands around it.
TEST(module_rewriter, update_program_worked_examples) {
    // Names are matched as prefixes, not as whole words: in "do listall" the entry list is number
    // 22 and the rest stays, giving ORDERS22all. The keyword needs no word boundary either, since
    // the "do " that ends "pseudo " counts as a call. Upper-case DO ADDREC matches nothing.
    expect_cases(korvat_profile, {
                                     {update, "ORDERS", "PROCEDURE ORDERS", {"PROCEDURE ORDERS00"}},
                                     {update, "ORDERS", "PROCEDURE ORDERSX", {"PROCEDURE ORDERS00"}},
                                     {update, "ORDERS", "    set filter to &filt_str", filter_lines()},
                                     {update,
                                      "ORDERS",
                                      "use orders index orders.ndx, ordname.ndx",
                                      {"use orders index orders.ntx, ordname.ndx"}},
                                     {update, "ORDERS", "  procedure addrec && adds a record", {"procedure ORDERS1"}},
                                     {update, "ORDERS", "      do chk_fils with 2", {"      do ORDERS4 with 2"}},
                                     {update, "ORDERS", "do listall", {"do ORDERS22all"}},
                                     {update, "ORDERS", "do zoom && then do addrec", {"do zoom && then do ORDERS1"}},
                                     {update, "ORDERS", "* procedure addrec: adds a record", {"procedure ORDERS1"}},
                                     {update, "ORDERS", "DO ADDREC", {"DO ADDREC"}},
                                     {update, "ORDERS", "pseudo list", {"pseudo ORDERS22"}},
                                 });
}

// The rules are tried in a fixed order over the whole line: the program's own PROCEDURE, then the
// filter, then the extension, then the table's entries. Where a pattern stands in the line has no
// say in which rule is taken, so most pairs here appear in both orders.
TEST(module_rewriter, first_rule_that_finds_its_pattern_is_the_only_one) {
    // In "do addrec && use x.ndx" the extension rule fires and ends the work, which leaves addrec
    // unrenamed. Within one rule only the first occurrence changes, so b.ndx stays. A failed
    // candidate must not stop the search: PROCEDURE MAIN is passed over for the later PROCEDURE
    // ORDERS, and the cut .nd for the .ndx behind it. The filter cases fix the order of the four
    // lines written, not how they are split between the lines ahead and the line itself.
    expect_cases(korvat_profile,
                 {
                     {update, "ORDERS", "", {""}},
                     {update, "ORDERS", "set filter to &filt_str && use x.ndx", filter_lines()},
                     {update, "ORDERS", "use x.ndx && set filter to &filt_str", filter_lines()},
                     {update, "ORDERS", "use x.ndx && do addrec", {"use x.ntx && do addrec"}},
                     {update, "ORDERS", "do addrec && use x.ndx", {"do addrec && use x.ntx"}},
                     {update, "ORDERS", "PROCEDURE ORDERS && do addrec", {"PROCEDURE ORDERS00"}},
                     {update, "ORDERS", "do addrec && PROCEDURE ORDERS", {"PROCEDURE ORDERS00"}},
                     {update, "ORDERS", "set filter to &filt_str PROCEDURE ORDERS", {"PROCEDURE ORDERS00"}},
                     {update, "ORDERS", "PROCEDURE MAIN && PROCEDURE ORDERS", {"PROCEDURE ORDERS00"}},
                     {update, "ORDERS", "use a.ndx, b.ndx", {"use a.ntx, b.ndx"}},
                     {update, "ORDERS", "x.nd.ndx", {"x.nd.ntx"}},
                     // An already converted filter block grows again by its third line.
                     {update, "ORDERS", "        set filter to &filt_str", filter_lines()},
                 });
}

// Among table entries the list position decides, not the place in the line, and only one entry is
// applied. Declaration against call matters only within the same entry.
TEST(module_rewriter, lowest_entry_wins_and_its_declaration_before_its_call) {
    // calcul is entry 2 and zoom entry 35, so "do zoom with 1, do calcul" changes calcul although
    // zoom comes first. The call of addrec, entry 1, likewise beats a declaration of calcul, but
    // loses to a declaration of addrec itself. In "do do addrec" the first keyword has no name
    // behind it, and the search must go on to the second.
    expect_cases(korvat_profile,
                 {
                     {update, "ORDERS", "do zoom with 1, do calcul", {"do zoom with 1, do ORDERS2"}},
                     {update, "ORDERS", "do addrec && procedure calcul", {"do ORDERS1 && procedure calcul"}},
                     {update, "ORDERS", "do calcul && procedure addrec", {"procedure ORDERS1"}},
                     {update, "ORDERS", "procedure zoom && do addrec", {"procedure zoom && do ORDERS1"}},
                     {update, "ORDERS", "do addrec && procedure addrec", {"procedure ORDERS1"}},
                     {update, "ORDERS", "do addrec, do addrec", {"do ORDERS1, do addrec"}},
                     {update, "ORDERS", "do do addrec", {"do do ORDERS1"}},
                     {update, "ORDERS", "procedure procedure zoom", {"procedure ORDERS35"}},
                     {update, "ORDERS", "undo skip", {"undo ORDERS32"}},
                 });
}

// Each line misses a pattern by little: the case of one word, a doubled or absent space, or a last
// character cut off. A looser match in the rewriter, such as skipping blanks or folding case,
// would show up here.
TEST(module_rewriter, near_misses_stay_unchanged) {
    for (std::string_view line : {"PROCEDURE ADDREC",
                                  "Do addrec",
                                  "do  addrec",
                                  "doaddrec",
                                  "do addre",
                                  "procedure  addrec",
                                  "procedureaddrec",
                                  "PROCEDURE ORDER",
                                  "procedure ORDERS",
                                  "PROCEDURE  ORDERS",
                                  "SET FILTER TO &filt_str",
                                  "set filter to &filt_st",
                                  "set filter to filt_str",
                                  "use x.NDX",
                                  "use x.nd",
                                  "use xndx",
                                  "do",
                                  "d",
                                  "procedure",
                                  "do ADDREC",
                                  "* nothing to see here"}) {
        SCOPED_TRACE(line);
        const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
        // The expected list has one element, so the line must come back unchanged and nothing may
        // be written ahead of it.
        EXPECT_EQ(module_output(std::string(line), tables.update, "ORDERS"), lines{std::string(line)});
    }
}

// The same generic name gets a different number in each table: chk_fils is fourth for update,
// second for inquiry and third for report. A name that a table lacks, like addrec outside update,
// is left alone, while the PROCEDURE and extension rules work with the other tables too.
TEST(module_rewriter, each_table_numbers_by_its_own_list) {
    expect_cases(korvat_profile, {
                                     {inquiry, "ORDERS", "      do chk_fils with 2", {"      do ORDERS2 with 2"}},
                                     {report, "ORDERS", "      do chk_fils with 2", {"      do ORDERS3 with 2"}},
                                     {inquiry, "ORDERS", "do addrec", {"do addrec"}},
                                     {report, "ORDERS", "do addrec", {"do addrec"}},
                                     {inquiry, "ORDERS", "procedure zoom", {"procedure ORDERS27"}},
                                     {report, "ORDERS", "do brk1_head", {"do ORDERS10"}},
                                     {report, "ORDERS", "procedure brk9_ft", {"procedure ORDERS27"}},
                                     {report, "ORDERS", "do brk1_ft && do adv_line", {"do brk1_ft && do ORDERS1"}},
                                     {inquiry, "ORDERS", "PROCEDURE ORDERS", {"PROCEDURE ORDERS00"}},
                                     {report, "ORDERS", "use r.ndx", {"use r.ntx"}},
                                 });
}

// The stem is compared byte for byte and copied as given into the new name. With stem orders,
// PROCEDURE ORDERS is therefore no match, and with stem A the line PROCEDURE AB is one, because
// the stem need only begin the name.
TEST(module_rewriter, stem_keeps_the_case_it_was_typed_in) {
    expect_cases(korvat_profile, {
                                     {update, "orders", "PROCEDURE ORDERS", {"PROCEDURE ORDERS"}},
                                     {update, "orders", "PROCEDURE orders", {"PROCEDURE orders00"}},
                                     {update, "orders", "do addrec", {"do orders1"}},
                                     {update, "OrDeRs", "procedure zoom", {"procedure OrDeRs35"}},
                                     {update, "CUSTOMER", "  PROCEDURE CUSTOMER && main", {"PROCEDURE CUSTOMER00"}},
                                     {update, "CUSTOMER", "do zoom", {"do CUSTOMER35"}},
                                     {update, "CUSTOMER", "do tally with 3", {"do CUSTOMER33 with 3"}},
                                     {update, "A", "PROCEDURE AB", {"PROCEDURE A00"}},
                                 });
}

// Calls the rewriter directly, because module_output takes its line by value and would hide
// whether the caller's string was touched.
TEST(module_rewriter, line_that_matches_nothing_is_left_untouched) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    std::string line = "   @ 10, 5 say 'Press any key' get m_dummy picture '!'";
    const std::string before = line;
    // The text is longer than common small-string buffers, so this points into the heap. Moving a
    // rebuilt string into the line would change the address even if the text came out equal.
    const char* const storage = line.data();
    EXPECT_TRUE(rewrite_module_line(line, tables.update, "ORDERS").empty());
    EXPECT_EQ(line, before);
    EXPECT_EQ(line.data(), storage);
}

}  // namespace
}  // namespace korvat::tests
