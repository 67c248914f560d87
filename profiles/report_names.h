#pragma once
// The generic procedure names of Report programs: both generator releases
// write the same ones, in the same order.

#include <array>
#include <string_view>

namespace korvat {

inline constexpr std::array<std::string_view, 27> report_procedure_names{
    "adv_line",  "adv_page",  "chk_fils",  "detail",    "disp_msg",  "page_hd",   "page_ft",   "rept_hd",   "rept_ft",
    "brk1_head", "brk1_ft",   "brk2_head", "brk2_ft",   "brk3_head", "brk3_ft",   "brk4_head", "brk4_ft",   "brk5_head",
    "brk5_ft",   "brk6_head", "brk6_ft",   "brk7_head", "brk7_ft",   "brk8_head", "brk8_ft",   "brk9_head", "brk9_ft",
};

}  // namespace korvat
