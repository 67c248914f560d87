#pragma once
// Which of a few byte pairs stands at a place where pair_search found one:
// told by the first byte, and by the second only where two pairs share the
// first. Built at compile time from the pairs, so the patterns that own
// them can be listed in one table and routed without a hand-kept switch.

#include <array>
#include <cstddef>
#include <cstdint>

#include "convert/pair_search.h"

namespace korvat {

template <std::size_t count>
class pair_routes {
public:
    // One first byte routes at most this many pairs: the second byte tells
    // two apart with one compare.
    static constexpr std::size_t max_sharing_first_byte = 2;

    // True when every pair can be routed: no two pairs are the same, and no
    // first byte begins more than two of them.
    static constexpr bool can_route(const std::array<byte_pair, count>& pairs) {
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t sharing = 0;
            for (std::size_t j = 0; j < count; ++j) {
                if (pairs[j][0] != pairs[i][0]) continue;
                ++sharing;
                if (j != i && pairs[j][1] == pairs[i][1]) return false;
            }
            if (sharing > max_sharing_first_byte) return false;
        }
        return count <= 256;
    }

    explicit constexpr pair_routes(const std::array<byte_pair, count>& pairs) {
        for (std::size_t i = 0; i < count; ++i) {
            route& to = routes_[byte_of(pairs[i][0])];
            if (to.pairs == 0) {
                to.first_pair = static_cast<std::uint8_t>(i);
            } else {
                to.second_pair = static_cast<std::uint8_t>(i);
                to.second_pair_ends_in = pairs[i][1];
            }
            ++to.pairs;
        }
    }

    // The position, in the pairs given, of the pair first, second; only for
    // a place that holds one of them.
    constexpr std::size_t pair_at(char first, char second) const {
        const route& to = routes_[byte_of(first)];
        return to.pairs > 1 && second == to.second_pair_ends_in ? to.second_pair : to.first_pair;
    }

private:
    static constexpr std::size_t byte_of(char c) { return static_cast<unsigned char>(c); }

    struct route {
        std::uint8_t pairs = 0;
        std::uint8_t first_pair = 0;
        std::uint8_t second_pair = 0;
        char second_pair_ends_in = 0;
    };

    std::array<route, 256> routes_{};
};

}  // namespace korvat
