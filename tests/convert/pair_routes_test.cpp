// Which pair stands at a place, told from its bytes: every pair of a set
// routed back to its own position, and the sets that cannot be routed
// refused.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "convert/pair_routes.h"

namespace korvat::tests {
namespace {

template <std::size_t count>
constexpr std::array<byte_pair, count> pairs_of(const std::string_view (&texts)[count]) {
    std::array<byte_pair, count> pairs{};
    for (std::size_t i = 0; i < count; ++i) pairs[i] = {texts[i][0], texts[i][1]};
    return pairs;
}

// The module rules' pairs, and sets where first bytes are shared, or bytes
// above 7Fh and NUL stand.
constexpr auto module_pairs = pairs_of({"OC", "&f", "dx", "oc", "do"});
constexpr auto shared_first_bytes = pairs_of({"ab", "ac", "ba", "bb", "ca"});
constexpr auto odd_bytes = pairs_of({"\xff\x01", "\xff\xfe", "\x01\xff", "x\xff"});
constexpr auto one_pair = pairs_of({"zz"});
constexpr std::array<byte_pair, 2> with_nul{{{'\0', 'a'}, {'\0', '\0'}}};

template <std::size_t count>
std::vector<std::size_t> routed(const std::array<byte_pair, count>& pairs) {
    const pair_routes<count> routes{pairs};
    std::vector<std::size_t> positions;
    positions.reserve(count);
    for (const byte_pair& pair : pairs) positions.push_back(routes.pair_at(pair[0], pair[1]));
    return positions;
}

TEST(pair_routes, route_each_pair_to_its_position) {
    EXPECT_EQ(routed(module_pairs), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(routed(shared_first_bytes), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(routed(odd_bytes), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(routed(one_pair), (std::vector<std::size_t>{0}));
    EXPECT_EQ(routed(with_nul), (std::vector<std::size_t>{0, 1}));
}

// Checked where the tables are made, so a rule added with a pair that
// cannot be told apart does not build.
static_assert(pair_routes<5>::can_route(module_pairs));
static_assert(pair_routes<5>::can_route(shared_first_bytes));
static_assert(pair_routes<4>::can_route(odd_bytes));
static_assert(pair_routes<2>::can_route(with_nul));
static_assert(!pair_routes<3>::can_route(pairs_of({"do", "oc", "do"})), "the same pair twice");
static_assert(!pair_routes<3>::can_route(pairs_of({"da", "db", "dc"})), "three pairs of one first byte");
static_assert(pair_routes<5>{module_pairs}.pair_at('d', 'o') == 4);

}  // namespace
}  // namespace korvat::tests
