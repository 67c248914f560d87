// The program type chosen from the key of the type question, and the
// rename table and the rewriter that each type gets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "convert/rename_tables.h"
#include "profiles/conversion_profile.h"
#include "run/line_rewriter.h"
#include "run/program_type.h"

namespace korvat::tests {
namespace {

// A key as the type question returns it, with the type it must give; nullopt means that the key
// names none.
struct key_case {
    std::string key;
    std::optional<program_type> type;
};

TEST(program_type, is_named_by_its_capital_key_alone) {
    // The keys with a NUL are built with an explicit length, since a plain literal would end at
    // the NUL and repeat the empty key. The last key, D5h, is U (55h) with the high bit set, so a
    // lookup that dropped that bit would take it for Update.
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

// Addresses are compared, not contents: the result must be the table inside the caller's set, not
// an equal copy. A menu program has no rules there, so only the emptiness of its table is checked.
TEST(program_type, selects_the_table_of_its_list) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    EXPECT_EQ(&table_of_type(tables, program_type::update), &tables.update);
    EXPECT_EQ(&table_of_type(tables, program_type::inquiry), &tables.inquiry);
    EXPECT_EQ(&table_of_type(tables, program_type::report), &tables.report);
    EXPECT_EQ(table_of_type(tables, program_type::menu).size(), 0u);
    EXPECT_EQ(&table_of_type(tables, program_type_of_key("U").value()), &tables.update);
    // The throw comes from value() on the empty optional, while the argument is evaluated, so
    // table_of_type is not entered.
    EXPECT_THROW(table_of_type(tables, program_type_of_key("u").value()), std::bad_optional_access);
}

// Stands in where a rewriter needs a menu_io to be built; the test below only inspects the
// rewriters and runs none.
class no_menu_io : public menu_io {
public:
    bool read_line(std::string&) override { return false; }
    void write_line(std::string_view) override {}
    void show_question(std::string_view) override {}
    std::string read_answer() override { return "M"; }
};

TEST(program_type, selects_the_rewriter_of_its_kind) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    no_menu_io menu;
    const line_rewriter of_menu = rewriter_of_type(program_type::menu, tables, "ORDERS", menu);
    // ASSERT ends the test here on a wrong alternative, before std::get would throw.
    ASSERT_TRUE(std::holds_alternative<menu_rewriter>(of_menu));
    // The rewriter holds a pointer to the caller's object, so menu has to outlive it.
    EXPECT_EQ(std::get<menu_rewriter>(of_menu).io, &menu);
    for (const program_type type : {program_type::update, program_type::inquiry, program_type::report}) {
        const line_rewriter of_module = rewriter_of_type(type, tables, "ORDERS", menu);
        ASSERT_TRUE(std::holds_alternative<module_rewriter>(of_module));
        // The table is held by pointer too, so tables must live as long as the rewriter.
        EXPECT_EQ(std::get<module_rewriter>(of_module).table, &table_of_type(tables, type));
        EXPECT_EQ(std::get<module_rewriter>(of_module).name_stem, "ORDERS");
    }
}

}  // namespace
}  // namespace korvat::tests
