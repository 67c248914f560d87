#pragma once
// Converts one line of an Inquiry, Update or Report program in place. Pure:
// no files, no screen. The returned lines (empty, or the three lines of the
// filter block) are to be written ahead of current_line.

#include <span>
#include <string>
#include <string_view>

#include "convert/rename_tables.h"

namespace korvat {

std::span<const std::string_view> rewrite_module_line(std::string& current_line, const rename_table& table,
                                                      std::string_view name_stem);

}  // namespace korvat
