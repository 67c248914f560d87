#pragma once
// Which of a few byte pairs stands at a place where pair_search found one,
// told by its first byte, and by its second only where pairs share the
// first. Derived at compile time from the pairs, so that the patterns
// that own them can be listed in one table and routed without a
// hand-kept switch; the compares are those such a switch would make.

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "convert/pair_search.h"

namespace korvat {

// True when no two of the pairs are the same: each can then be told from
// the others by its bytes.
template <std::size_t count>
constexpr bool pairs_differ(const std::array<byte_pair, count>& pairs) {
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (pairs[i] == pairs[j]) return false;
    return true;
}

// True when another of the pairs begins with the byte that pair begins
// with: its second byte tells them apart.
template <std::size_t count>
constexpr bool shares_first_byte(const std::array<byte_pair, count>& pairs, std::size_t pair) {
    for (std::size_t i = 0; i < count; ++i)
        if (i != pair && pairs[i][0] == pairs[pair][0]) return true;
    return false;
}

namespace pair_routing {

// The order the pairs are asked about in: those with a first byte of their
// own, then those that share one, so that each byte compared rules out
// what it can, as a switch on the first byte would.
template <std::size_t count>
constexpr std::array<std::size_t, count> asking_order(const std::array<byte_pair, count>& pairs) {
    std::array<std::size_t, count> order{};
    std::size_t next = 0;
    for (std::size_t pair = 0; pair < count; ++pair)
        if (!shares_first_byte(pairs, pair)) order[next++] = pair;
    for (std::size_t pair = 0; pair < count; ++pair)
        if (shares_first_byte(pairs, pair)) order[next++] = pair;
    return order;
}

// Asked in the asking order at a place that holds one of the pairs, those
// asked before having been ruled out: a byte is compared only where a pair
// asked later could still stand there.
template <const auto& pairs, std::size_t step>
constexpr bool stands_at(char first, char second) {
    constexpr auto order = asking_order(pairs);
    constexpr byte_pair pair = pairs[order[step]];
    constexpr bool first_tells = [&] {
        for (std::size_t later = step + 1; later < order.size(); ++later)
            if (pairs[order[later]][0] != pair[0]) return true;
        return false;
    }();
    constexpr bool second_tells = [&] {
        for (std::size_t later = step + 1; later < order.size(); ++later)
            if (pairs[order[later]][0] == pair[0]) return true;
        return false;
    }();
    return (!first_tells || first == pair[0]) && (!second_tells || second == pair[1]);
}

template <const auto& pairs, typename visitor, std::size_t... step>
auto visit_pair_at(char first, char second, visitor& visit, std::index_sequence<step...>) {
    constexpr auto order = asking_order(pairs);
    decltype(visit(std::integral_constant<std::size_t, 0>{})) result{};
    (void)((stands_at<pairs, step>(first, second) &&
            ((result = visit(std::integral_constant<std::size_t, order[step]>{})), true)) ||
           ...);
    return result;
}

}  // namespace pair_routing

// Calls visit with the position of the pair first, second in pairs, as a
// std::integral_constant, and returns what it returns; only for a place
// that holds one of the pairs (elsewhere it picks any of them). pairs must
// be a constexpr array whose pairs differ.
template <const auto& pairs, typename visitor>
auto visit_pair_at(char first, char second, visitor&& visit) {
    static_assert(pairs_differ(pairs), "two pairs that are the same cannot be told apart");
    return pair_routing::visit_pair_at<pairs>(
        first, second, visit, std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(pairs)>>>{});
}

}  // namespace korvat
