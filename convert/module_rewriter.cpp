#include "convert/module_rewriter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "convert/pair_routes.h"
#include "convert/pair_search.h"
#include "convert/unchanged_lines.h"

namespace korvat {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Clears the filter, then sets it only for a filter string that holds more
// than blanks: the macro expansion of an empty one breaks the statement.
constexpr std::array<std::string_view, 3> filter_block{
    "      set filter to",
    "      if '' <> trim(filt_str)",
    "        set filter to &filt_str",
};
constexpr std::string_view filter_block_end = "      endif";
constexpr std::string_view own_suffix = "00";
constexpr std::string_view new_extension = ".ntx";

// Where a rule's pattern begins in the line, and for a rule that needs a
// generic name the entry of the lowest one behind it.
struct rule_match {
    std::size_t start = npos;
    std::size_t entry = rename_table::npos;
};

constexpr std::string_view own_procedure = "PROCEDURE ";
constexpr std::string_view filter_statement = "set filter to &filt_str";
constexpr std::string_view old_extension = ".ndx";
constexpr std::string_view declaration = "procedure ";
constexpr std::string_view call = "do ";

// The rewrites: each gives the line's new text in parts and the lines to
// be written ahead of it.

module_line_text own_procedure_line(std::string_view, const rule_match&, const rename_table&,
                                    std::string_view name_stem) {
    return {.ahead = {}, .parts = {own_procedure, name_stem, own_suffix}, .count = 3};
}

module_line_text filter_statement_lines(std::string_view, const rule_match&, const rename_table&, std::string_view) {
    return {.ahead = filter_block, .parts = {filter_block_end}, .count = 1};
}

// Only the first ".ndx" changes.
module_line_text new_index_extension(std::string_view line, const rule_match& found, const rename_table&,
                                     std::string_view) {
    return {.ahead = {},
            .parts = {line.substr(0, found.start), new_extension, line.substr(found.start + old_extension.size())},
            .count = 3};
}

module_line_text declared_new_name(std::string_view, const rule_match& found, const rename_table& table,
                                   std::string_view) {
    return {.ahead = {}, .parts = {declaration, table.entries()[found.entry].new_name}, .count = 2};
}

module_line_text called_new_name(std::string_view line, const rule_match& found, const rename_table& table,
                                 std::string_view) {
    const rename_entry& entry = table.entries()[found.entry];
    const std::size_t name_at = found.start + call.size();
    return {.ahead = {},
            .parts = {line.substr(0, name_at), entry.new_name, line.substr(name_at + entry.generic_name.size())},
            .count = 3};
}

// What must stand right behind a rule's pattern for the rule to apply.
enum class follower { nothing, name_stem, generic_name };

// One rule. Its pattern is found through a pair of its bytes that is rare
// in program text, standing at the anchor; the pairs of the rules differ,
// so a place holds one of them. Of the rules whose pattern the line holds,
// the lowest rank wins; within a rank the lowest entry of the table, then
// the upper row, then the pattern that stands first in the line.
struct module_rule {
    std::string_view pattern;
    std::size_t anchor;
    follower follows;
    unsigned rank;
    module_line_text (*rewrite)(std::string_view line, const rule_match& found, const rename_table& table,
                                std::string_view name_stem);

    constexpr byte_pair pair() const { return {pattern[anchor], pattern[anchor + 1]}; }
};

// clang-format off
constexpr std::array<module_rule, 5> rules{{
    // pattern         anchor  must follow             rank  rewrite                    pair
    {own_procedure,    2,      follower::name_stem,    0,    own_procedure_line},     // "OC"
    {filter_statement, 14,     follower::nothing,      1,    filter_statement_lines}, // "&f"
    {old_extension,    2,      follower::nothing,      2,    new_index_extension},    // "dx"
    {declaration,      2,      follower::generic_name, 3,    declared_new_name},      // "oc"
    {call,             0,      follower::generic_name, 3,    called_new_name},        // "do"
}};
// clang-format on

constexpr std::size_t rule_count = rules.size();

constexpr std::array<byte_pair, rule_count> rule_pairs = [] {
    std::array<byte_pair, rule_count> pairs{};
    for (std::size_t row = 0; row < rule_count; ++row) pairs[row] = rules[row].pair();
    return pairs;
}();

static_assert(pairs_differ(rule_pairs), "no two rules share a pair: a place must tell which rule it is for");
static_assert(
    [] {
        for (const module_rule& rule : rules) {
            if (rule.anchor + 1 >= rule.pattern.size() || rule.rewrite == nullptr) return false;
            // The runs of unchanged lines need patterns that lie within one line.
            if (rule.pattern.find_first_of("\r\n") != npos) return false;
        }
        return true;
    }(),
    "each rule's pair lies within its pattern, which holds no line end, and each rule rewrites");
static_assert(
    [] {
        for (std::size_t row = 1; row < rule_count; ++row)
            if (rules[row].rank < rules[row - 1].rank) return false;
        return rule_count <= 256 && rules[rule_count - 1].rank < 1u << 16;
    }(),
    "the rules stand in the order of their ranks, so the upper row of a rank is tested first, and rank and row fit "
    "their parts of the order key");

constexpr pair_search<rule_count> anchors{rule_pairs};

// Calls visit with the row as a constant, so that the row's rewrite is
// called directly.
template <typename visitor, std::size_t... row>
auto with_rule(std::size_t at, visitor&& visit, std::index_sequence<row...>) {
    decltype(visit(std::integral_constant<std::size_t, 0>{})) result{};
    (void)((at == row && ((result = visit(std::integral_constant<std::size_t, row>{})), true)) || ...);
    return result;
}

template <typename visitor>
auto with_rule(std::size_t row, visitor&& visit) {
    return with_rule(row, visit, std::make_index_sequence<rule_count>{});
}

// Where the pattern of the row would begin if its pair stands at the
// place; npos when it does not stand there whole.
template <std::size_t row>
std::size_t start_of(std::string_view line, std::size_t place) {
    constexpr module_rule rule = rules[row];
    if (place < rule.anchor) return npos;
    const std::size_t start = place - rule.anchor;
    if (line.size() - start < rule.pattern.size()) return npos;
    return std::memcmp(line.data() + start, rule.pattern.data(), rule.pattern.size()) == 0 ? start : npos;
}

// The rule of the row where its pair stands at the place: start is npos
// where it does not apply.
template <std::size_t row>
rule_match match_at(std::string_view line, std::size_t place, const rename_table& table, std::string_view name_stem) {
    constexpr module_rule rule = rules[row];
    const std::size_t start = start_of<row>(line, place);
    if (start == npos) return {};
    const std::string_view behind = line.substr(start + rule.pattern.size());
    if constexpr (rule.follows == follower::name_stem) {
        if (!behind.starts_with(name_stem)) return {};
    } else if constexpr (rule.follows == follower::generic_name) {
        const std::size_t entry = table.first_entry_at(behind);
        if (entry == rename_table::npos) return {};
        return {.start = start, .entry = entry};
    }
    return {.start = start};
}

// True when the row's pattern, whose pair stands at the place, stands
// there whole, with the stem behind it where the rule needs it. The
// generic name behind a declaration or a call is not looked up.
template <std::size_t row>
bool whole_at(std::string_view text, std::size_t place, std::string_view name_stem) {
    const std::size_t start = start_of<row>(text, place);
    if (start == npos) return false;
    if constexpr (rules[row].follows == follower::name_stem)
        return text.substr(start + rules[row].pattern.size()).starts_with(name_stem);
    return true;
}

// The rules' order as one number: rank (16 bits), then entry (40), then
// row (8).
using order_key = std::uint64_t;
constexpr order_key no_rule = ~order_key{0};

template <std::size_t row>
constexpr order_key order_of(std::size_t entry) {
    constexpr order_key rank = rules[row].rank;
    const order_key in_table = rules[row].follows == follower::generic_name ? entry : 0;
    return rank << 48 | in_table << 8 | row;
}

// Nothing comes before the top row's pattern: the search may stop there.
constexpr order_key first_in_order = order_of<0>(0);

struct line_match {
    std::size_t row = rule_count;  // rule_count where no rule applies
    rule_match found;
};

line_match match_line(std::string_view line, std::size_t from, const rename_table& table, std::string_view name_stem) {
    line_match best;
    order_key best_order = no_rule;
    anchors.any_place(line, from, [&](std::size_t place) {
        return visit_pair_at<rule_pairs>(line[place], line[place + 1], [&](auto row) {
            const rule_match found = match_at<row>(line, place, table, name_stem);
            if (found.start == npos) return false;
            const order_key order = order_of<row>(found.entry);
            if (order < best_order) {
                best_order = order;
                best = {.row = row, .found = found};
            }
            return order == first_in_order;
        });
    });
    return best;
}

}  // namespace

module_line_text module_line_rewrite(std::string_view line, const rename_table& table, std::string_view name_stem,
                                     std::size_t from) {
    const line_match best = match_line(line, from, table, name_stem);
    if (best.row == rule_count) return {.ahead = {}, .parts = {line}, .count = 1};
    return with_rule(best.row, [&](auto row) { return rules[row].rewrite(line, best.found, table, name_stem); });
}

std::span<const std::string_view> rewrite_module_line(std::string& current_line, const rename_table& table,
                                                      std::string_view name_stem, std::size_t from) {
    const module_line_text text = module_line_rewrite(current_line, table, name_stem, from);
    if (text.count == 1 && text.parts[0].data() == current_line.data()) return {};
    std::string rewritten;
    rewritten.reserve(text.size());
    for (std::string_view part : text.line_parts()) rewritten.append(part);
    current_line = std::move(rewritten);
    return text.ahead;
}

bool module_line_may_change(std::string_view line, const rename_table& table, std::string_view name_stem) {
    return match_line(line, 0, table, name_stem).row != rule_count;
}

changed_line module_changed_line(std::string_view lines, std::size_t from, std::string_view name_stem, char last_byte) {
    // A pattern holds no CR or LF, so one that stands whole lies within its
    // line; the stem behind the own procedure's is compared with what
    // follows even past the line's end, which at worst takes a line that
    // no rule changes.
    std::size_t changed_at = npos;
    anchors.any_place(lines, from, [&](std::size_t place) {
        const bool whole = visit_pair_at<rule_pairs>(lines[place], lines[place + 1],
                                                     [&](auto row) { return whole_at<row>(lines, place, name_stem); });
        if (whole) changed_at = place;
        return whole;
    });
    if (changed_at == npos) return {};
    const std::string_view searched = lines.substr(from);
    return {.start = from + start_of_line_at(searched, changed_at - from, last_byte), .place = changed_at};
}

std::size_t module_unchanged_lines(std::string_view lines, std::string_view name_stem) {
    const changed_line changed = module_changed_line(lines, 0, name_stem);
    return changed.start == npos ? lines.size() : changed.start;
}

}  // namespace korvat
