// A property of the name lists that the rules depend on: no name stands
// inside another of its list, else a call could be renamed by the wrong
// entry.

#include "profiles/conversion_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string_view>

namespace korvat {
namespace {

// Genifer writes its generic names in lower case with underscores.
bool is_name_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

TEST(profile, no_name_stands_inside_another_of_its_list) {
    for (const conversion_profile* profile : {&korvat_profile, &korvat1_profile}) {
        for (std::span<const std::string_view> names :
             {profile->update_names, profile->inquiry_names, profile->report_names}) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string_view outer = names[i];
                EXPECT_FALSE(outer.empty());
                EXPECT_TRUE(std::ranges::all_of(outer, is_name_byte)) << outer;
                for (std::size_t j = 0; j < names.size(); ++j) {
                    if (j == i) continue;
                    EXPECT_EQ(outer.find(names[j]), std::string_view::npos)
                        << profile->program << ": " << names[j] << " in " << outer;
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvat
