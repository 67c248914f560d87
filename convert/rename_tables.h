#pragma once
// The new names of the generic procedures of one program: per program type,
// the ordered entries (generic_name, name_stem + index). The first entry
// that matches a line wins, so the order is the profile's order.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/name_index.h"
#include "profiles/conversion_profile.h"

namespace korvat {

struct rename_entry {
    std::string generic_name;
    std::string new_name;  // name_stem followed by the 1-based index in decimal
};

class rename_table {
public:
    static constexpr std::size_t npos = name_index::no_name;

    rename_table() = default;
    // One entry per generic name, in the order given; index i (from 1) gets
    // the new name name_stem + i, the stem in the case it was typed.
    rename_table(std::span<const std::string_view> generic_names, std::string_view name_stem);

    const std::vector<rename_entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // The entry (0-based) of lowest index whose generic_name the text begins
    // with, or npos. A few word compares, whatever the table's size.
    std::size_t first_entry_at(std::string_view text) const { return names_.lowest_prefix_of(text); }

private:
    std::vector<rename_entry> entries_;
    name_index names_;
};

struct rename_tables {
    rename_table update;
    rename_table inquiry;
    rename_table report;
};

// The Update, Inquiry and Report tables of one program file; cannot fail.
rename_tables build_rename_tables(std::string_view name_stem, const conversion_profile& profile);

}  // namespace korvat
