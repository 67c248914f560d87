// korvat1 runs the same rules over the lists of the release before 2.0: the
// names and their numbers differ, and "add" stands last in Update.

#include <gtest/gtest.h>

#include "tests/convert/module_cases.h"

namespace korvat::tests {
namespace {

using enum table_kind;

// In these cases the procedure rule replaces the whole rest of the line, while the do rule swaps
// only the listed name and keeps what follows it. So "procedure addrec" becomes "procedure
// ORDERS27", but "do addrec" becomes "do ORDERS27rec", because "add" is found inside "addrec". A
// line with two listed names gets one rename: in "do add && do val_rec" the name with number 26 is
// replaced and "add", number 27, stays.
TEST(korvat1_tables, update_program) {
    expect_cases(korvat1_profile,
                 {
                     {update, "ORDERS", "procedure add", {"procedure ORDERS27"}},
                     {update, "ORDERS", "do val_rec", {"do ORDERS26"}},
                     {update, "ORDERS", "do chk_dupl with 2", {"do ORDERS1 with 2"}},
                     {update, "ORDERS", "do disp_msg", {"do ORDERS7"}},
                     // Names of Genifer 2.0 change only where an earlier name stands inside them.
                     {update, "ORDERS", "procedure addrec", {"procedure ORDERS27"}},
                     {update, "ORDERS", "do addrec", {"do ORDERS27rec"}},
                     {update, "ORDERS", "do zoom", {"do zoom"}},
                     {update, "ORDERS", "procedure add && do chk_dupl", {"procedure add && do ORDERS1"}},
                     {update, "ORDERS", "do add && do val_rec", {"do add && do ORDERS26"}},
                 });
}

// The program kind selects the list: "do add" and "do modify" pass unchanged here, though "add" is
// renamed in an update program.
TEST(korvat1_tables, inquiry_program) {
    expect_cases(korvat1_profile, {
                                      {inquiry, "ORDERS", "do tally", {"do ORDERS19"}},
                                      {inquiry, "ORDERS", "procedure chk_fils", {"procedure ORDERS1"}},
                                      {inquiry, "ORDERS", "do modify", {"do modify"}},
                                      {inquiry, "ORDERS", "do disp_msg", {"do ORDERS5"}},
                                      {inquiry, "ORDERS", "do add", {"do add"}},
                                  });
}

// The same name may carry another number in each list: chk_fils is 3 here and 1 in an inquiry
// program.
TEST(korvat1_tables, report_program) {
    expect_cases(korvat1_profile, {
                                      {report, "ORDERS", "procedure brk9_ft", {"procedure ORDERS27"}},
                                      {report, "ORDERS", "do page_hd", {"do ORDERS6"}},
                                      {report, "ORDERS", "do chk_fils", {"do ORDERS3"}},
                                      {report, "ORDERS", "do disp_msg", {"do ORDERS5"}},
                                  });
}

// Whatever follows the stem in its own procedure line gives way to 00, so "orderlist" ends as
// "orderl00". The stem is matched in its exact case: "ORDERL" does not match "orderl" and stays.
TEST(korvat1_tables, six_character_stem_in_the_own_procedure) {
    expect_cases(korvat1_profile, {
                                      {update, "orderl", "PROCEDURE orderl", {"PROCEDURE orderl00"}},
                                      {update, "orderl", "PROCEDURE orderlist", {"PROCEDURE orderl00"}},
                                      {update, "orderl", "PROCEDURE ORDERL", {"PROCEDURE ORDERL"}},
                                      {inquiry, "ORDERS", "PROCEDURE ORDERSUM", {"PROCEDURE ORDERS00"}},
                                      {update, "orderl", "do add", {"do orderl27"}},
                                  });
}

}  // namespace
}  // namespace korvat::tests
