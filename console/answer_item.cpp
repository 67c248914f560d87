/*
 * Cuts one item out of a line, letting the first byte past the leading space choose the form: a
 * double quote the quoted one, anything else the plain one. The text is copied out, so the result
 * does not depend on the line's lifetime.
 */
#include "console/answer_item.h"

namespace korvat {
namespace {

std::string_view skip_leading_space(std::string_view line) {
    const auto start = line.find_first_not_of(" \t\n");
    return start == std::string_view::npos ? std::string_view{} : line.substr(start);
}

answer_item quoted_item(std::string_view rest) {
    const auto close = rest.find('"');
    if (close == std::string_view::npos) return {std::string(rest), false};
    const std::string_view after = rest.substr(close + 1);
    // Only spaces pass; a tab behind the closing quote refuses the line.
    const bool only_blanks = after.find_first_not_of(' ') == std::string_view::npos;
    return {std::string(rest.substr(0, close)), !only_blanks};
}

answer_item plain_item(std::string_view line) {
    const auto comma = line.find(',');
    // Without a comma the count is npos, which takes the whole line.
    std::string_view item = line.substr(0, comma);
    const auto last = item.find_last_not_of(' ');
    item = last == std::string_view::npos ? std::string_view{} : item.substr(0, last + 1);
    return {std::string(item), comma != std::string_view::npos};
}

}  // namespace

answer_item take_answer_item(std::string_view line) {
    const std::string_view start = skip_leading_space(line);
    if (!start.empty() && start.front() == '"') return quoted_item(start.substr(1));
    return plain_item(start);
}

}  // namespace korvat
