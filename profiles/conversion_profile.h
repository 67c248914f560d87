#pragma once
// The build-time data that tells the two converters apart. Each program
// links exactly one profile value; the tests may use both.

#include <cstddef>
#include <span>
#include <string_view>

namespace korvat {

struct conversion_profile {
    std::string_view program;        // the program's own name, for messages outside the screen
    std::string_view banner_title;   // row 2 of the banner, centred
    std::string_view banner_credit;  // row 23 from column 2; empty: the row stays blank
    std::size_t stem_length;         // most characters of name_stem
    bool cut_program_name;           // cut the typed name itself to stem_length
    std::span<const std::string_view> update_names;
    std::span<const std::string_view> inquiry_names;
    std::span<const std::string_view> report_names;
};

// Shown centred over the bar on row 24 by both programs; a blank at each end.
inline constexpr std::string_view maker_notice = " Free software from the KORVAT project ";

extern const conversion_profile korvat_profile;
extern const conversion_profile korvat1_profile;

}  // namespace korvat
