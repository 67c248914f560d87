#pragma once
// The rewriter of a program's type, chosen once per file: the menu
// rewriter, or the module rewriter with the table of the type. A value;
// the line loop looks at which one it holds once per file, not per line.

#include <string_view>
#include <variant>

#include "convert/menu_rewriter.h"
#include "convert/rename_tables.h"
#include "run/program_type.h"

namespace korvat {

// The module rewriter with what it converts a file's lines by.
struct module_rewriter {
    const rename_table* table;  // the table of the program's type, never null
    std::string_view name_stem;
};

// The menu rewriter with how it reads on, writes ahead and asks.
struct menu_rewriter {
    menu_io* io;  // never null
};

using line_rewriter = std::variant<module_rewriter, menu_rewriter>;

line_rewriter menu_line_rewriter(menu_io& menu);
line_rewriter module_line_rewriter(const rename_table& table, std::string_view name_stem);

// The table of the type: Update, Inquiry or Report; Menu programs have
// none, an empty table.
const rename_table& table_of_type(const rename_tables& tables, program_type type);

// The rewriter of the type.
line_rewriter rewriter_of_type(program_type type, const rename_tables& tables, std::string_view name_stem,
                               menu_io& menu);

}  // namespace korvat
