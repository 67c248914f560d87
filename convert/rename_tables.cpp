/*
 * Builds the three rename tables of one program from the generic name lists of its profile. Each
 * table numbers its own entries from 1, so the first update, inquiry and report entries all get
 * the same new name.
 */
#include "convert/rename_tables.h"

namespace korvat {
namespace {

// The number has no leading zeros: stem PAY with index 12 gives PAY12.
std::string numbered_name(std::string_view name_stem, std::size_t index) {
    const std::string digits = std::to_string(index);
    std::string name;
    name.reserve(name_stem.size() + digits.size());
    name.append(name_stem).append(digits);
    return name;
}

}  // namespace

rename_table::rename_table(std::span<const std::string_view> generic_names, std::string_view name_stem)
    : names_(generic_names) {
    entries_.reserve(generic_names.size());
    std::size_t index = 1;
    for (std::string_view name : generic_names)
        entries_.push_back({std::string(name), numbered_name(name_stem, index++)});
}

rename_tables build_rename_tables(std::string_view name_stem, const conversion_profile& profile) {
    return {rename_table(profile.update_names, name_stem), rename_table(profile.inquiry_names, name_stem),
            rename_table(profile.report_names, name_stem)};
}

}  // namespace korvat
