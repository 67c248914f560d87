#pragma once
// A prefix tree over the generic procedure names of one table. It answers,
// in one walk along the text, which of the names the text begins with, so a
// line costs one walk per "do " or "procedure " in it, not one search per
// name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korvat {

class name_trie {
public:
    static constexpr std::size_t no_name = static_cast<std::size_t>(-1);

    name_trie();
    // Names keep their position in the span (0-based); an empty name is
    // never found, and of two equal names the first one is kept.
    explicit name_trie(std::span<const std::string_view> names);

    // Position of the lowest-placed name that text begins with, or no_name.
    std::size_t lowest_prefix_of(std::string_view text) const;

private:
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

    struct node {
        std::uint32_t first_child = none;
        std::uint32_t next_sibling = none;
        std::uint32_t name = none;  // lowest position of a name that ends here
        unsigned char byte = 0;
    };

    void insert(std::string_view name, std::uint32_t position);
    std::uint32_t child(std::uint32_t parent, unsigned char byte) const;
    std::uint32_t add_child(std::uint32_t parent, unsigned char byte);

    std::array<std::uint32_t, 256> roots_;  // first-level node for each first byte
    std::vector<node> nodes_;
};

}  // namespace korvat
