// Which pair stands at a place, told from its bytes: every pair of a set
// routed back to its own position, the second byte looked at only where
// a first byte is shared, and sets of pairs that cannot be told apart
// refused.

#include <gtest/gtest.h>

#include <array>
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
constexpr auto shared_first_bytes = pairs_of({"ab", "ac", "ba", "bb", "ca", "ad"});
constexpr auto odd_bytes = pairs_of({"\xff\x01", "\xff\xfe", "\x01\xff", "x\xff"});
constexpr auto one_pair = pairs_of({"zz"});
constexpr std::array<byte_pair, 2> with_nul{{{'\0', 'a'}, {'\0', '\0'}}};

// The position visit is called with for each pair.
template <const auto& pairs>
std::vector<std::size_t> routed() {
    std::vector<std::size_t> positions;
    positions.reserve(pairs.size());
    for (const byte_pair& pair : pairs)
        positions.push_back(visit_pair_at<pairs>(pair[0], pair[1], [](auto at) { return std::size_t{at}; }));
    return positions;
}

TEST(pair_routes, route_each_pair_to_its_position) {
    EXPECT_EQ(routed<module_pairs>(), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(routed<shared_first_bytes>(), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(routed<odd_bytes>(), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(routed<one_pair>(), (std::vector<std::size_t>{0}));
    EXPECT_EQ(routed<with_nul>(), (std::vector<std::size_t>{0, 1}));
}

// Checked where the tables are made, so a rule added with a pair that
// cannot be told apart does not build.
static_assert(pairs_differ(module_pairs));
static_assert(pairs_differ(shared_first_bytes));
static_assert(pairs_differ(with_nul));
static_assert(!pairs_differ(pairs_of({"do", "oc", "do"})), "the same pair twice");
static_assert(!pairs_differ(pairs_of({"\xff\x01", "\xff\x01"})));

static_assert(shares_first_byte(module_pairs, 2) && shares_first_byte(module_pairs, 4), "dx and do");
static_assert(!shares_first_byte(module_pairs, 0) && !shares_first_byte(module_pairs, 3), "OC and oc");
static_assert(!shares_first_byte(one_pair, 0));

}  // namespace
}  // namespace korvat::tests
