#pragma once
// The rewriter of a program's type, chosen once per file: the menu
// rewriter, or the module rewriter with the table of the type.

#include <string_view>

#include "convert/menu_rewriter.h"
#include "convert/rename_tables.h"

namespace korvat {

struct line_rewriter {
    enum class kind { menu, module };

    kind rewrites;
    menu_io* menu = nullptr;              // menu: how it reads on, writes ahead and asks
    const rename_table* table = nullptr;  // module: the table of the program's type
    std::string_view name_stem = {};      // module
};

line_rewriter menu_line_rewriter(menu_io& menu);
line_rewriter module_line_rewriter(const rename_table& table, std::string_view name_stem);

// The Update, Inquiry or Report table for "U", "I" or "R".
const rename_table& table_of_type(const rename_tables& tables, std::string_view program_type);

// The rewriter that program_type ("M", "I", "R" or "U") selects.
line_rewriter rewriter_of_type(std::string_view program_type, const rename_tables& tables, std::string_view name_stem,
                               menu_io& menu);

}  // namespace korvat
