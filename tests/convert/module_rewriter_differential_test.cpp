// The module rewriter finds its candidates in one pass; here it is held
// against the rules done the slow way, one pattern and one entry at a time,
// on lines built from the pieces that make the rules hard to get right.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/convert/module_cases.h"
#include "tests/support/module_rules_model.h"

namespace korvat::tests {
namespace {

using lines = std::vector<std::string>;

using rule = module_rule;

// What reaches the work file for a line by the rules as written down.
lines modelled_output(const std::string& line, const rename_table& table, const std::string& stem) {
    modelled_rewrite model = model_module_rewrite(line, table, stem);
    model.ahead.push_back(model.line);
    return model.ahead;
}

// Pieces of lines, in groups picked with weights so that every rule is
// reached often: the patterns and their near misses, the table's own names,
// the names of the other lists (and cut or upper-case forms), the stem, and
// filler.
struct piece_groups {
    std::vector<std::vector<std::string>> groups;
    std::discrete_distribution<std::size_t> weights;
};

std::string upper_case(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

piece_groups pieces_for(const rename_table& table, const std::string& stem) {
    std::vector<std::string> patterns{"do ", "procedure ", "PROCEDURE ", "DO ",   "Do ",
                                      "do",  "procedure",  "pseudo ",    "undo ", "PROCEDURE"};
    std::vector<std::string> others{
        ".ndx", ".NDX", ".nd", "set filter to &filt_str", "set filter to &filt_st", "set filter to ", "&filt_str"};
    std::vector<std::string> own, foreign;
    for (const rename_entry& entry : table.entries()) own.push_back(entry.generic_name);
    for (const conversion_profile* profile : {&korvat_profile, &korvat1_profile}) {
        for (std::span<const std::string_view> names :
             {profile->update_names, profile->inquiry_names, profile->report_names}) {
            for (std::string_view name : names) {
                foreign.emplace_back(name);
                foreign.emplace_back(name.substr(0, name.size() - 1));
                foreign.push_back(upper_case(name));
            }
        }
    }
    std::vector<std::string> stems{stem, stem.substr(0, stem.size() - 1), stem + "X", upper_case(stem)};
    std::vector<std::string> filler{" ", "  ", "&& ", "* ", "x", "with 2", "1", "rec", "all", "'", "(", "_", "\xb3"};
    return {{patterns, own, foreign, stems, others, filler},
            std::discrete_distribution<std::size_t>{30, 25, 10, 12, 3, 20}};
}

// A fifth of the pieces repeat an earlier one, so that one name is often
// both called and declared in a line, or called twice.
std::string random_line(std::mt19937& random, piece_groups& pieces) {
    std::uniform_int_distribution<std::size_t> count(0, 9);
    std::bernoulli_distribution repeat(0.2);
    std::vector<const std::string*> chosen;
    std::string line;
    for (std::size_t n = count(random); n > 0; --n) {
        if (!chosen.empty() && repeat(random)) {
            chosen.push_back(chosen[std::uniform_int_distribution<std::size_t>(0, chosen.size() - 1)(random)]);
        } else {
            const std::vector<std::string>& group = pieces.groups[pieces.weights(random)];
            chosen.push_back(&group[std::uniform_int_distribution<std::size_t>(0, group.size() - 1)(random)]);
        }
        line += *chosen.back();
    }
    return line;
}

struct table_choice {
    const conversion_profile* profile;
    table_kind kind;
};

TEST(module_rewriter_differential, agrees_with_the_rules_done_one_by_one) {
    const std::array<table_choice, 6> choices{{{&korvat_profile, table_kind::update},
                                               {&korvat_profile, table_kind::inquiry},
                                               {&korvat_profile, table_kind::report},
                                               {&korvat1_profile, table_kind::update},
                                               {&korvat1_profile, table_kind::inquiry},
                                               {&korvat1_profile, table_kind::report}}};
    const std::array<std::string, 7> stems{"ORDERS", "orders", "CUSTOMER", "MiXeD", "O", "do", "add"};
    std::mt19937 random(20240611);
    std::map<rule, int> applied;
    for (const table_choice& choice : choices) {
        for (const std::string& stem : stems) {
            const rename_tables tables = build_rename_tables(stem, *choice.profile);
            const rename_table& table = table_of(tables, choice.kind);
            piece_groups pieces = pieces_for(table, stem);
            for (int n = 0; n < 2000; ++n) {
                const std::string line = random_line(random, pieces);
                ++applied[model_module_rewrite(line, table, stem).applied];
                ASSERT_EQ(module_output(line, table, stem), modelled_output(line, table, stem))
                    << choice.profile->program << " table " << static_cast<int>(choice.kind) << " stem " << stem
                    << " line \"" << line << "\"";
            }
        }
    }
    // The lines must reach every rule often, or agreement proves little.
    for (rule r : {rule::own_procedure, rule::filter, rule::extension, rule::declaration, rule::call, rule::none}) {
        SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(r) << " applied " << applied[r]);
        EXPECT_GT(applied[r], 500);
    }
}

}  // namespace
}  // namespace korvat::tests
