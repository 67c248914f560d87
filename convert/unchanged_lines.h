#pragma once
// Finds how many whole lines at the start of a text a rewriter leaves as
// they are, in one search for the byte pairs of its patterns over all of
// them. The lines each end in CR LF and hold no other CR or LF; the pairs
// hold neither.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "convert/pair_search.h"

namespace korvat {

// Where the line that holds at begins, in lines whose last byte is
// last_byte (the LF of CR LF, or a lone CR). memrchr, which the C library
// vectorises, where string_view::rfind looks at a byte at a time.
inline std::size_t start_of_line_at(std::string_view lines, std::size_t at, char last_byte = '\n') {
    const auto* end_before = static_cast<const char*>(::memrchr(lines.data(), last_byte, at));
    return end_before ? static_cast<std::size_t>(end_before + 1 - lines.data()) : 0;
}

// The length of the lines before the first one for which may_change(line
// without its CR LF) is true; the whole text when there is none.
template <std::size_t count, typename predicate>
std::size_t unchanged_lines_length(std::string_view lines, const pair_search<count>& anchors, predicate may_change) {
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t from = 0;
    for (std::size_t at = anchors.find_in(lines, from); at != npos; at = anchors.find_in(lines, from)) {
        const std::size_t start = start_of_line_at(lines, at);
        const std::size_t end = lines.find('\n', at) + 1;
        if (may_change(lines.substr(start, end - start - 2))) return start;
        from = end;
    }
    return lines.size();
}

}  // namespace korvat
