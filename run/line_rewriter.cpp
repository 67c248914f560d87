#include "run/line_rewriter.h"

namespace korvat {

line_rewriter menu_line_rewriter(menu_io& menu) { return {.rewrites = line_rewriter::kind::menu, .menu = &menu}; }

line_rewriter module_line_rewriter(const rename_table& table, std::string_view name_stem) {
    return {.rewrites = line_rewriter::kind::module, .table = &table, .name_stem = name_stem};
}

const rename_table& table_of_type(const rename_tables& tables, std::string_view program_type) {
    if (program_type == "U") return tables.update;
    if (program_type == "I") return tables.inquiry;
    return tables.report;
}

line_rewriter rewriter_of_type(std::string_view program_type, const rename_tables& tables, std::string_view name_stem,
                               menu_io& menu) {
    if (program_type == "M") return menu_line_rewriter(menu);
    return module_line_rewriter(table_of_type(tables, program_type), name_stem);
}

}  // namespace korvat
