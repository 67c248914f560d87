#include "convert/module_rewriter.h"

#include <algorithm>
#include <array>

#include "convert/pair_search.h"
#include "convert/unchanged_lines.h"

namespace korvat {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view own_procedure = "PROCEDURE ";
constexpr std::string_view own_suffix = "00";
constexpr std::string_view filter_statement = "set filter to &filt_str";
constexpr std::string_view old_extension = ".ndx";
constexpr std::string_view new_extension = ".ntx";
constexpr std::string_view declaration = "procedure ";
constexpr std::string_view call = "do ";

// Clears the filter first, so an empty filter string no longer breaks the
// macro expansion of the original statement.
constexpr std::array<std::string_view, 3> filter_block{
    "      set filter to",
    "      if '' <> trim(filt_str)",
    "        set filter to &filt_str",
};
constexpr std::string_view filter_block_end = "      endif";

// Each pattern is found through a pair of its bytes that is rare in program
// text, at a fixed distance from its start; the line is only looked at
// where one of the pairs stands. The pairs differ, so a place holds one.
struct anchored_pattern {
    std::string_view text;
    std::size_t anchor;  // where the pair stands in the pattern
    constexpr byte_pair pair() const { return {text[anchor], text[anchor + 1]}; }
};

enum pattern_kind { own_kind, filter_kind, extension_kind, declaration_kind, call_kind, pattern_kinds };

constexpr std::array<anchored_pattern, pattern_kinds> patterns{{
    {own_procedure, 2},      // "OC"
    {filter_statement, 14},  // "&f"
    {old_extension, 2},      // "dx"
    {declaration, 2},        // "oc"
    {call, 0},               // "do"
}};

constexpr pair_search<pattern_kinds> anchors{
    {patterns[0].pair(), patterns[1].pair(), patterns[2].pair(), patterns[3].pair(), patterns[4].pair()}};

enum class rule { none, own, filter, extension, generic_name };

// The rule to apply and where: the lowest entry of the table that the line
// declares or calls, or the first ".ndx".
struct line_match {
    rule applied = rule::none;
    std::size_t entry = rename_table::npos;
    bool declared = false;  // the entry's declaration stands in the line
    std::size_t at = npos;  // else where its first "do " or the first ".ndx" stands
};

// What one pass over the line collects; the rules' order is applied after.
struct pattern_places {
    bool filter = false;
    std::size_t extension_at = npos;
    std::size_t declared_entry = rename_table::npos;
    std::size_t called_entry = rename_table::npos;
    std::size_t call_at = npos;
};

void note_call(std::string_view rest, std::size_t at, const rename_table& table, pattern_places& places) {
    const std::size_t entry = table.first_entry_at(rest.substr(call.size()));
    // Only the first call of the lowest entry counts.
    if (entry < places.called_entry) {
        places.called_entry = entry;
        places.call_at = at;
    }
}

// The pattern whose pair stands at the place, and where that pattern would begin.
pattern_kind kind_at(std::string_view line, std::size_t place, std::size_t& start) {
    for (int kind = 0; kind < pattern_kinds; ++kind) {
        const anchored_pattern& pattern = patterns[kind];
        if (line[place] == pattern.pair()[0] && line[place + 1] == pattern.pair()[1]) {
            if (place < pattern.anchor || !line.substr(place - pattern.anchor).starts_with(pattern.text)) break;
            start = place - pattern.anchor;
            return static_cast<pattern_kind>(kind);
        }
    }
    return pattern_kinds;
}

// Notes the pattern whose pair stands at place; true when it is the own
// procedure, whose rule comes first whatever else the line holds.
bool note_place(std::string_view line, std::size_t place, const rename_table& table, std::string_view name_stem,
                pattern_places& places) {
    std::size_t at = 0;
    switch (kind_at(line, place, at)) {
        case own_kind: return line.substr(at + own_procedure.size()).starts_with(name_stem);
        case filter_kind: places.filter = true; break;
        case extension_kind:
            if (places.extension_at == npos) places.extension_at = at;
            break;
        case declaration_kind:
            places.declared_entry =
                std::min(places.declared_entry, table.first_entry_at(line.substr(at + declaration.size())));
            break;
        case call_kind: note_call(line.substr(at), at, table, places); break;
        case pattern_kinds: break;
    }
    return false;
}

// A declaration of an entry beats its call; a call wins only for a lower entry.
line_match by_rule_order(const pattern_places& places) {
    if (places.filter) return {.applied = rule::filter};
    if (places.extension_at != npos) return {.applied = rule::extension, .at = places.extension_at};
    if (places.called_entry < places.declared_entry)
        return {.applied = rule::generic_name, .entry = places.called_entry, .at = places.call_at};
    if (places.declared_entry != rename_table::npos)
        return {.applied = rule::generic_name, .entry = places.declared_entry, .declared = true};
    return {};
}

line_match match_line(std::string_view line, const rename_table& table, std::string_view name_stem) {
    pattern_places places;
    for (std::size_t at = anchors.find_in(line, 0); at != npos; at = anchors.find_in(line, at + 1)) {
        if (note_place(line, at, table, name_stem, places)) return {.applied = rule::own};
    }
    return by_rule_order(places);
}

void rename(std::string& line, const line_match& found, const rename_table& table) {
    const rename_entry& entry = table.entries()[found.entry];
    if (found.declared) {
        line.assign(declaration).append(entry.new_name);
        return;
    }
    line.replace(found.at + call.size(), entry.generic_name.size(), entry.new_name);
}

}  // namespace

std::span<const std::string_view> rewrite_module_line(std::string& current_line, const rename_table& table,
                                                      std::string_view name_stem) {
    const line_match found = match_line(current_line, table, name_stem);
    switch (found.applied) {
        case rule::own: current_line.assign(own_procedure).append(name_stem).append(own_suffix); break;
        case rule::filter: current_line.assign(filter_block_end); return filter_block;
        case rule::extension: current_line.replace(found.at, old_extension.size(), new_extension); break;
        case rule::generic_name: rename(current_line, found, table); break;
        case rule::none: break;
    }
    return {};
}

bool module_line_may_change(std::string_view line, const rename_table& table, std::string_view name_stem) {
    return match_line(line, table, name_stem).applied != rule::none;
}

std::size_t module_unchanged_lines(std::string_view lines) { return lines_without_pairs(lines, anchors); }

}  // namespace korvat
