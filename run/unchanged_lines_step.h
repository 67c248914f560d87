#pragma once
// The line loop's one fast step: whole lines that no rule touches go from
// the read buffer to the write buffer in one copy.

#include <cstddef>
#include <functional>
#include <string_view>

#include "run/work_files.h"

namespace korvat {

// The length of the whole lines at the start of lines (each ending in CR LF,
// with no other CR or LF) that the rewriter of the program type gives back
// as they stand.
using unchanged_lines_of = std::function<std::size_t(std::string_view lines)>;

// Writes the lines at the read position that the line loop would give back
// as they stand, and moves past them. Returns the bytes passed; 0 when the
// next line is one for the loop itself.
std::size_t pass_unchanged_lines(work_files& files, const unchanged_lines_of& unchanged);

}  // namespace korvat
