/*
 * Keeps the names as a byte tree in one vector, nodes linked by index and siblings chained in a
 * list. Construction inserts the names in order; a lookup then walks down from the root for the
 * text's first byte, keeping the lowest position met.
 */
#include "convert/name_trie.h"

#include <algorithm>

namespace korvat {

// 0 is a valid node index, so an empty root needs a value of its own.
name_trie::name_trie() { roots_.fill(none); }

name_trie::name_trie(std::span<const std::string_view> names) : name_trie() {
    std::size_t bytes = 0;
    for (std::string_view name : names) bytes += name.size();
    // A name adds at most one node per byte, so inserting never reallocates.
    nodes_.reserve(bytes);
    std::uint32_t position = 0;
    for (std::string_view name : names) insert(name, position++);
}

void name_trie::insert(std::string_view name, std::uint32_t position) {
    if (name.empty()) return;
    const auto first = static_cast<unsigned char>(name.front());
    if (roots_[first] == none) {
        roots_[first] = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({.byte = first});
    }
    std::uint32_t at = roots_[first];
    for (std::size_t i = 1; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const std::uint32_t next = child(at, byte);
        at = next != none ? next : add_child(at, byte);
    }
    // Names arrive in ascending position, so the first one to end here is the lowest.
    if (nodes_[at].name == none) nodes_[at].name = position;
}

std::uint32_t name_trie::child(std::uint32_t parent, unsigned char byte) const {
    std::uint32_t at = nodes_[parent].first_child;
    while (at != none && nodes_[at].byte != byte) at = nodes_[at].next_sibling;
    return at;
}

std::uint32_t name_trie::add_child(std::uint32_t parent, unsigned char byte) {
    const auto added = static_cast<std::uint32_t>(nodes_.size());
    // Goes ahead of its siblings, whose order no lookup depends on.
    nodes_.push_back({.next_sibling = nodes_[parent].first_child, .byte = byte});
    nodes_[parent].first_child = added;
    return added;
}

std::size_t name_trie::lowest_prefix_of(std::string_view text) const {
    if (text.empty()) return no_name;
    std::uint32_t at = roots_[static_cast<unsigned char>(text.front())];
    std::uint32_t lowest = none;
    for (std::size_t i = 1; at != none; ++i) {
        // none is the largest value, so nodes where no name ends change nothing. With "ab" at 0
        // and "a" at 1, "abc" gives 1, then 0.
        lowest = std::min(lowest, nodes_[at].name);
        if (i == text.size()) break;
        at = child(at, static_cast<unsigned char>(text[i]));
    }
    return lowest == none ? no_name : lowest;
}

}  // namespace korvat
