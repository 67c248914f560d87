/*
 * Rewrites a block of module lines on several threads: cut() splits it into parts_, and each part
 * goes into the string of the same index in rewritten_, so the results keep the order of the input
 * and no two parts share a string.
 */
#include "run/parallel_rewriter.h"

#include <algorithm>

#include "convert/module_rewriter.h"

namespace korvat {

parallel_rewriter::parallel_rewriter(std::size_t threads, std::size_t least_part)
    : pool_(threads), least_part_(std::max<std::size_t>(least_part, 1)) {}

// As many parts of about equal length as there are threads to take them,
// each ending at a line end.
void parallel_rewriter::cut(std::string_view lines) {
    // With least_part_ 100, 1000 bytes and 3 pool threads, 10 is held to 4 parts of about 250
    // bytes.
    const std::size_t count = std::clamp<std::size_t>(lines.size() / least_part_, 1, pool_.threads() + 1);
    const std::size_t length = lines.size() / count;
    parts_.clear();
    while (!lines.empty()) {
        std::size_t end = lines.size();
        if (parts_.size() + 1 < count && length < lines.size()) end = std::min(lines.size(), lines.find('\n', length) + 1);
        parts_.push_back(lines.substr(0, end));
        lines.remove_prefix(end);
    }
}

std::span<const std::string> parallel_rewriter::rewrite(std::string_view lines, const rename_table& table,
                                                        std::string_view name_stem) {
    cut(lines);
    if (rewritten_.size() < parts_.size()) rewritten_.resize(parts_.size());
    pool_.run(parts_.size(), [&](std::size_t part) {
        rewritten_[part].clear();
        append_rewritten_module_lines(parts_[part], table, name_stem, rewritten_[part]);
    });
    // Strings left from an earlier call with more parts stay in rewritten_ and are cut off here.
    return std::span<const std::string>(rewritten_).first(parts_.size());
}

}  // namespace korvat
