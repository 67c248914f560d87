#pragma once
// Runs of lines a rewriter leaves alone, found in one search over many
// lines, against asking about each line by itself.

#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/crlf_lines.h"

namespace korvat::fuzzing {

// The bytes as lines split at LF, with every CR dropped, each ending in CR LF.
inline std::string as_plain_lines(std::string_view bytes) {
    std::string lines;
    for (char byte : bytes) {
        if (byte == '\r') continue;
        if (byte == '\n') lines += '\r';
        lines += byte;
    }
    return lines + "\r\n";
}

// Aborts unless unchanged_length is the length of the lines before the
// first one that may_change says a rule touches. Every line of lines ends
// in CR LF, as as_plain_lines makes them.
template <typename predicate>
void check_unchanged_run(std::string_view lines, std::size_t unchanged_length, predicate may_change) {
    std::size_t expected = 0;
    for (std::string_view line : korvat::tests::crlf_lines(lines)) {
        if (may_change(line)) break;
        expected += line.size() + 2;
    }
    if (unchanged_length != expected) std::abort();
}

}  // namespace korvat::fuzzing
