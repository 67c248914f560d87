// The program type chosen from the key of the type question, and the
// rename table that each type gets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/rename_tables.h"
#include "profiles/conversion_profile.h"
#include "run/line_rewriter.h"
#include "run/program_type.h"

namespace korvat::tests {
namespace {

struct key_case {
    std::string key;
    std::optional<program_type> type;
};

TEST(program_type, is_named_by_its_capital_key_alone) {
    const std::vector<key_case> cases{
        {"M", program_type::menu},
        {"I", program_type::inquiry},
        {"R", program_type::report},
        {"U", program_type::update},
        {"m", std::nullopt},  // the driver upper-cases the key first
        {"X", std::nullopt},
        {"", std::nullopt},
        {"MU", std::nullopt},
        {std::string("\0;", 2), std::nullopt},  // an extended key, F1
        {std::string(1, '\0'), std::nullopt},
        {"\xd5", std::nullopt},
    };
    for (const key_case& c : cases) EXPECT_EQ(program_type_of_key(c.key), c.type) << "key \"" << c.key << "\"";
}

TEST(program_type, selects_the_table_of_its_list) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    EXPECT_EQ(&table_of_type(tables, program_type::update), &tables.update);
    EXPECT_EQ(&table_of_type(tables, program_type::inquiry), &tables.inquiry);
    EXPECT_EQ(&table_of_type(tables, program_type::report), &tables.report);
    EXPECT_EQ(table_of_type(tables, program_type::menu).size(), 0u);
    EXPECT_EQ(&table_of_type(tables, "U"), &tables.update);
    EXPECT_THROW(table_of_type(tables, "u"), std::bad_optional_access);
}

}  // namespace
}  // namespace korvat::tests
