#include "convert/module_rewriter.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// What stands where a pair was found: the pattern that begins there, and
// for a declaration or a call the entry of the lowest generic name behind
// it. kind is pattern_kinds where no rule applies: the pattern is not
// whole, or neither the stem nor a generic name follows it.
struct pattern_found {
    pattern_kind kind = pattern_kinds;
    std::size_t start = npos;
    std::size_t entry = rename_table::npos;
};

// Which pattern a place holds, told by the bytes of its pair.
constexpr pattern_kind kind_of_pair(char first, char second) {
    switch (first) {
        case 'O': return own_kind;
        case '&': return filter_kind;
        case 'o': return declaration_kind;
        default: return second == 'x' ? extension_kind : call_kind;
    }
}

static_assert(
    [] {
        for (int kind = 0; kind < pattern_kinds; ++kind) {
            if (kind_of_pair(patterns[kind].pair()[0], patterns[kind].pair()[1]) != kind) return false;
        }
        return true;
    }(),
    "kind_of_pair tells the pairs of the patterns apart");

// Where the pattern of kind would begin if its pair stands at the place;
// npos when it does not stand there whole. Each kind's pattern is of a
// fixed length, so the compare needs no call.
template <pattern_kind kind>
std::size_t start_of(std::string_view line, std::size_t place) {
    constexpr anchored_pattern pattern = patterns[kind];
    if (place < pattern.anchor) return npos;
    const std::size_t start = place - pattern.anchor;
    if (line.size() - start < pattern.text.size()) return npos;
    return std::memcmp(line.data() + start, pattern.text.data(), pattern.text.size()) == 0 ? start : npos;
}

// A pattern that needs nothing behind it.
template <pattern_kind kind>
pattern_found alone_at(std::string_view line, std::size_t place) {
    const std::size_t start = start_of<kind>(line, place);
    if (start == npos) return {};
    return {.kind = kind, .start = start};
}

// "procedure " or "do ", then the lowest generic name behind it.
template <pattern_kind kind>
pattern_found with_name_at(std::string_view line, std::size_t place, const rename_table& table) {
    const std::size_t start = start_of<kind>(line, place);
    if (start == npos) return {};
    const std::size_t name_start = start + patterns[kind].text.size();
    const std::size_t entry = table.first_entry_at(line.substr(name_start));
    if (entry == rename_table::npos) return {};
    return {.kind = kind, .start = start, .entry = entry};
}

pattern_found own_procedure_at(std::string_view line, std::size_t place, std::string_view name_stem) {
    const std::size_t start = start_of<own_kind>(line, place);
    if (start == npos || !line.substr(start + own_procedure.size()).starts_with(name_stem)) return {};
    return {.kind = own_kind, .start = start};
}

pattern_found pattern_at(std::string_view line, std::size_t place, const rename_table& table,
                         std::string_view name_stem) {
    switch (kind_of_pair(line[place], line[place + 1])) {
        case own_kind: return own_procedure_at(line, place, name_stem);
        case filter_kind: return alone_at<filter_kind>(line, place);
        case extension_kind: return alone_at<extension_kind>(line, place);
        case declaration_kind: return with_name_at<declaration_kind>(line, place, table);
        default: return with_name_at<call_kind>(line, place, table);
    }
}

// True when the pattern whose pair stands at the place stands there whole,
// the own procedure with the stem behind it: a rule may change the line.
// The generic name behind a declaration or a call is not looked up.
bool pattern_whole_at(std::string_view text, std::size_t place, std::string_view name_stem) {
    switch (kind_of_pair(text[place], text[place + 1])) {
        case own_kind: return own_procedure_at(text, place, name_stem).kind == own_kind;
        case filter_kind: return start_of<filter_kind>(text, place) != npos;
        case extension_kind: return start_of<extension_kind>(text, place) != npos;
        case declaration_kind: return start_of<declaration_kind>(text, place) != npos;
        default: return start_of<call_kind>(text, place) != npos;
    }
}

// What one pass over the line collects; the rules' order is applied after.
struct pattern_places {
    bool filter = false;
    std::size_t extension_at = npos;
    std::size_t declared_entry = rename_table::npos;
    std::size_t called_entry = rename_table::npos;
    std::size_t call_at = npos;
};

// Notes what stands at the place; true when it is the own procedure, whose
// rule comes first whatever else the line holds.
bool note_place(const pattern_found& found, pattern_places& places) {
    switch (found.kind) {
        case own_kind: return true;
        case filter_kind: places.filter = true; break;
        case extension_kind:
            if (places.extension_at == npos) places.extension_at = found.start;
            break;
        case declaration_kind: places.declared_entry = std::min(places.declared_entry, found.entry); break;
        case call_kind:
            // Only the first call of the lowest entry counts.
            if (found.entry < places.called_entry) {
                places.called_entry = found.entry;
                places.call_at = found.start;
            }
            break;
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
    const bool own = anchors.any_place(
        line, [&](std::size_t place) { return note_place(pattern_at(line, place, table, name_stem), places); });
    return own ? line_match{.applied = rule::own} : by_rule_order(places);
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

std::size_t module_unchanged_lines(std::string_view lines, std::string_view name_stem) {
    // A pattern holds no CR or LF, so one that stands whole lies within its
    // line; the stem behind the own procedure's is compared with what
    // follows even past the line's end, which at worst takes a line that
    // no rule changes.
    std::size_t changed_at = npos;
    anchors.any_place(lines, [&](std::size_t place) {
        if (!pattern_whole_at(lines, place, name_stem)) return false;
        changed_at = place;
        return true;
    });
    return changed_at == npos ? lines.size() : start_of_line_at(lines, changed_at);
}

}  // namespace korvat
