// The column that centres a banner text on the 80-column row.

#include <gtest/gtest.h>

#include <string>

#include "console/centre_column.h"

namespace korvat {
namespace {

TEST(centre_column, rounds_a_half_to_even) {
    struct row {
        std::size_t length;
        int column;
    };
    const row table[] = {
        {48, 16}, {52, 14}, {49, 16}, {37, 22}, {35, 22}, {39, 20}, {0, 40},  {1, 40},
        {2, 39},  {3, 38},  {77, 2},  {78, 1},  {79, 1},  {80, 1},  {200, 1},
    };
    for (const row& r : table) {
        SCOPED_TRACE(testing::Message() << "length " << r.length);
        EXPECT_EQ(centre_column(std::string(r.length, 'x')), r.column);
    }
}

}  // namespace
}  // namespace korvat
