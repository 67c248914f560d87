// Properties of the name lists that the rules depend on: sizes, the places
// the other tests rely on, and no name standing inside another of its list
// (else a call could be renamed by the wrong entry).

#include "profiles/conversion_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string_view>

namespace korvat {
namespace {

std::size_t index_of(std::span<const std::string_view> names, std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<std::size_t>(found - names.begin()) + 1;
}

// Genifer writes its generic names in lower case with underscores.
bool is_name_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

TEST(profile, list_sizes) {
    EXPECT_EQ(korvat_profile.update_names.size(), 35u);
    EXPECT_EQ(korvat_profile.inquiry_names.size(), 27u);
    EXPECT_EQ(korvat_profile.report_names.size(), 27u);
    EXPECT_EQ(korvat1_profile.update_names.size(), 27u);
    EXPECT_EQ(korvat1_profile.inquiry_names.size(), 19u);
    EXPECT_EQ(korvat1_profile.report_names.size(), 27u);
}

TEST(profile, shared_names_stand_at_their_own_place_in_each_list) {
    EXPECT_EQ(index_of(korvat_profile.update_names, "chk_fils"), 4u);
    EXPECT_EQ(index_of(korvat_profile.inquiry_names, "chk_fils"), 2u);
    EXPECT_EQ(index_of(korvat_profile.report_names, "chk_fils"), 3u);
    EXPECT_EQ(index_of(korvat_profile.update_names, "list"), 22u);
    EXPECT_EQ(index_of(korvat1_profile.update_names, "chk_fils"), 2u);
    EXPECT_EQ(index_of(korvat1_profile.inquiry_names, "chk_fils"), 1u);
    EXPECT_EQ(index_of(korvat1_profile.report_names, "chk_fils"), 3u);
    EXPECT_EQ(index_of(korvat1_profile.update_names, "disp_msg"), 7u);
    EXPECT_EQ(index_of(korvat1_profile.inquiry_names, "disp_msg"), 5u);
    EXPECT_EQ(index_of(korvat1_profile.report_names, "disp_msg"), 5u);
    EXPECT_EQ(index_of(korvat1_profile.update_names, "add"), 27u);
    EXPECT_EQ(index_of(korvat1_profile.update_names, "val_rec"), 26u);
}

TEST(profile, both_releases_share_the_report_list) {
    EXPECT_TRUE(std::ranges::equal(korvat_profile.report_names, korvat1_profile.report_names));
}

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

TEST(profile, stem_lengths_and_name_cut) {
    EXPECT_EQ(korvat_profile.stem_length, 8u);
    EXPECT_FALSE(korvat_profile.cut_program_name);
    EXPECT_EQ(korvat1_profile.stem_length, 6u);
    EXPECT_TRUE(korvat1_profile.cut_program_name);
}

}  // namespace
}  // namespace korvat
