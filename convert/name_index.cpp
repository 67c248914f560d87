/*
 * Prepares the names for lookup: each non-empty one is split into a head word, a mask and a tail,
 * then a sort and running sums lay them out in groups by first byte.
 */
#include "convert/name_index.h"

#include <algorithm>

namespace korvat {

name_index::name_index() = default;

name_index::name_index(std::span<const std::string_view> names) {
    std::size_t position = 0;
    for (std::string_view text : names) {
        if (!text.empty()) {
            const std::string ones(std::min(text.size(), word_size), '\xff');
            names_.push_back({.head = head_of(text),
                              .mask = head_of(ones),
                              .tail = std::string(text.substr(std::min(text.size(), word_size))),
                              .size = text.size(),
                              .position = position,
                              .first = static_cast<unsigned char>(text.front())});
        }
        // Empty names count too, so positions still match the caller's span.
        ++position;
    }
    // Stable, so positions ascend within a group and the first match is the lowest.
    std::stable_sort(names_.begin(), names_.end(), [](const name& a, const name& b) { return a.first < b.first; });
    // Counted one entry up: two names on byte 97 alone give start 0, end 2.
    for (const name& each : names_) ++group_start_[each.first + 1u];
    for (std::size_t byte = 1; byte < group_start_.size(); ++byte) group_start_[byte] += group_start_[byte - 1];
}

}  // namespace korvat
