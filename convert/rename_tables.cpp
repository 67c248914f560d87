#include "convert/rename_tables.h"

namespace korvat {

rename_table::rename_table(std::span<const std::string_view> generic_names, std::string_view name_stem) {
    entries_.reserve(generic_names.size());
    std::size_t index = 1;
    for (std::string_view name : generic_names) {
        entries_.push_back({std::string(name), std::string(name_stem) + std::to_string(index)});
        ++index;
    }
}

rename_tables build_rename_tables(std::string_view name_stem, const conversion_profile& profile) {
    return {rename_table(profile.update_names, name_stem), rename_table(profile.inquiry_names, name_stem),
            rename_table(profile.report_names, name_stem)};
}

}  // namespace korvat
