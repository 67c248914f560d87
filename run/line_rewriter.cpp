/*
 * Picks the rewriter for a program type and points it at the caller's table and name stem, or
 * menu, which must outlive it.
 */
#include "run/line_rewriter.h"

namespace korvat {

line_rewriter menu_line_rewriter(menu_io& menu) { return menu_rewriter{.io = &menu}; }

line_rewriter module_line_rewriter(const rename_table& table, std::string_view name_stem) {
    return module_rewriter{.table = &table, .name_stem = name_stem};
}

const rename_table& table_of_type(const rename_tables& tables, program_type type) {
    // Static, since a reference to it is returned; a type without a table of its own, such as
    // Menu, gets this one.
    static const rename_table none;
    switch (type) {
        case program_type::update: return tables.update;
        case program_type::inquiry: return tables.inquiry;
        case program_type::report: return tables.report;
        case program_type::menu: break;
    }
    return none;
}

line_rewriter rewriter_of_type(program_type type, const rename_tables& tables, std::string_view name_stem,
                               menu_io& menu) {
    if (type == program_type::menu) return menu_line_rewriter(menu);
    return module_line_rewriter(table_of_type(tables, type), name_stem);
}

}  // namespace korvat
