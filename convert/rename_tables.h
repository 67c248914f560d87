#pragma once
// The new names of the generic procedures of one program: per program type,
// the ordered entries (generic_name, name_stem + index). The first entry
// that matches a line wins, so the order is the profile's order.

#include <string>
#include <string_view>
#include <vector>

#include "profiles/conversion_profile.h"

namespace korvat {

struct rename_entry {
    std::string generic_name;
    std::string new_name;
};

class rename_table {
public:
    rename_table() = default;
    rename_table(std::span<const std::string_view> generic_names, std::string_view name_stem);

    const std::vector<rename_entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // Implementation detail of the fast matcher lives behind this class;
    // see module_rewriter.cpp.
private:
    std::vector<rename_entry> entries_;
};

struct rename_tables {
    rename_table update;
    rename_table inquiry;
    rename_table report;
};

rename_tables build_rename_tables(std::string_view name_stem, const conversion_profile& profile);

}  // namespace korvat
