#pragma once
// A text of lines ended by CR LF, as the generator and the converter write
// them, taken apart into its lines. Header only: the benchmarks and the fuzz
// targets use it too, without the test library.

#include <string_view>
#include <vector>

namespace korvat::tests {

// The lines without their CR LF; a last line without one counts as well, an
// empty text has none. Other CR and LF bytes stay inside the lines.
inline std::vector<std::string_view> crlf_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

}  // namespace korvat::tests
