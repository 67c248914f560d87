#pragma once
// Converts one line of an Inquiry, Update or Report program in place. Pure:
// no files, no screen. The returned lines (empty, or the three lines of the
// filter block) are to be written ahead of current_line.
//
// The rules, of which only the first that finds its pattern is applied
// (case-sensitive, anywhere in the line, no word boundaries):
//   1. "PROCEDURE " + name_stem: the line becomes "PROCEDURE " + stem + "00".
//   2. "set filter to &filt_str": the filter block goes ahead, the line
//      becomes "      endif".
//   3. ".ndx": its first occurrence becomes ".ntx".
//   4. For the entries of the table in order, "procedure " + generic_name
//      (the line becomes "procedure " + new_name), then "do " + generic_name
//      (its first occurrence gets new_name in place of generic_name).
// A line that matches nothing is left untouched and costs no allocation.
// name_stem must not view current_line. The returned span views static
// texts and stays valid.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "convert/rename_tables.h"

namespace korvat {

// A line's text after the rules: the lines to be written ahead of it, and
// the line itself in up to three parts, which view the line, the table,
// name_stem or static texts.
struct module_line_text {
    std::span<const std::string_view> ahead;
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;

    std::span<const std::string_view> line_parts() const { return {parts.data(), count}; }
    std::size_t size() const {
        std::size_t bytes = 0;
        for (std::string_view part : line_parts()) bytes += part.size();
        return bytes;
    }
};

// The rewrite of one line without a copy of it: a line that no rule
// changes is its one part, the line itself.
module_line_text module_line_rewrite(std::string_view line, const rename_table& table, std::string_view name_stem,
                                     std::size_t from = 0);

// from: no pattern stands whole at a place before it (the place
// module_changed_line found), so the match may begin there.
std::span<const std::string_view> rewrite_module_line(std::string& current_line, const rename_table& table,
                                                      std::string_view name_stem, std::size_t from = 0);

// True when one of the rules applies to the line (its text may still come
// out the same). When false, rewrite_module_line leaves the line untouched
// and returns nothing, so the line can be written without a copy.
bool module_line_may_change(std::string_view line, const rename_table& table, std::string_view name_stem);

// The length of the whole lines at the start of lines (each ending in CR
// LF, with no other CR or LF) before the first one that holds one of the
// patterns whole ("PROCEDURE " with name_stem behind it, the filter
// statement, ".ndx", "procedure ", "do "), whatever the table: no rule
// changes them. One search for the patterns' byte pairs over all of them,
// each place found looked at where it stands, so a pair alone ("local",
// "* Procedure") ends no run. The name behind "procedure " or "do " is not
// looked up: most such lines are changed, and left to rewrite_module_line
// they are matched once instead of twice.
std::size_t module_unchanged_lines(std::string_view lines, std::string_view name_stem);

// The first line of lines from from (where a line starts) on that
// module_unchanged_lines would end at: where it starts and where the pair of
// its first whole pattern stands; both npos when there is none. The lines
// may instead each end in a lone CR and hold no LF: last_byte is then CR.
struct changed_line {
    std::size_t start = std::string_view::npos;
    std::size_t place = std::string_view::npos;
};
changed_line module_changed_line(std::string_view lines, std::size_t from, std::string_view name_stem,
                                 char last_byte = '\n');

}  // namespace korvat
