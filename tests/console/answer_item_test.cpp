// The one item taken from an answer line, and when the line is refused.

#include <gtest/gtest.h>

#include "console/answer_item.h"

namespace korvat {
namespace {

struct item_case {
    std::string line;
    std::string item;
    bool refused;
};

TEST(answer_item, the_item_rules) {
    const item_case table[] = {
        {"", "", false},
        {"     ", "", false},
        {"abc", "abc", false},
        {"  abc  ", "abc", false},
        {"\t\n abc", "abc", false},
        {"abc\t", "abc\t", false},  // only blanks are trimmed at the end
        {"a b  c ", "a b  c", false},
        {"ab\"c", "ab\"c", false},  // a quote inside a plain item is kept
        {"\"a, b \"", "a, b ", false},
        {"  \"a, b \"   ", "a, b ", false},
        {"\"open to the end, ", "open to the end, ", false},
        {"\"\"", "", false},
        {"\"", "", false},
        {"a,b", "a", true},
        {",", "", true},
        {"abc ,", "abc", true},
        {"\"a\" b", "a", true},
        {"\"a\",", "a", true},
        {"\"a\"\t", "a", true},  // a tab is not a blank
        {"\"a\"\"b\"", "a", true},
    };
    for (const item_case& c : table) {
        SCOPED_TRACE("line [" + c.line + "]");
        const answer_item got = take_answer_item(c.line);
        EXPECT_EQ(got.text, c.item);
        EXPECT_EQ(got.refused, c.refused);
    }
}

}  // namespace
}  // namespace korvat
