#pragma once
// The module rules as written down, every pattern and every table entry
// searched for in turn: the slow model that the one-pass rewriter and its
// scans are held against. Header only: the fuzz targets use it too, without
// the test library.

#include <string>
#include <string_view>
#include <vector>

#include "convert/rename_tables.h"

namespace korvat::tests {

enum class module_rule { own_procedure, filter, extension, declaration, call, none };

struct modelled_rewrite {
    module_rule applied = module_rule::none;
    std::vector<std::string> ahead;  // written ahead of the line
    std::string line;
};

inline modelled_rewrite model_module_rewrite(std::string line, const rename_table& table, std::string_view stem) {
    constexpr std::size_t npos = std::string::npos;
    const std::string stem_text(stem);
    if (line.find("PROCEDURE " + stem_text) != npos)
        return {module_rule::own_procedure, {}, "PROCEDURE " + stem_text + "00"};
    if (line.find("set filter to &filt_str") != npos)
        return {module_rule::filter,
                {"      set filter to", "      if '' <> trim(filt_str)", "        set filter to &filt_str"},
                "      endif"};
    if (const std::size_t at = line.find(".ndx"); at != npos)
        return {module_rule::extension, {}, line.replace(at, 4, ".ntx")};
    for (const rename_entry& entry : table.entries()) {
        if (line.find("procedure " + entry.generic_name) != npos)
            return {module_rule::declaration, {}, "procedure " + entry.new_name};
        if (const std::size_t at = line.find("do " + entry.generic_name); at != npos)
            return {module_rule::call, {}, line.replace(at + 3, entry.generic_name.size(), entry.new_name)};
    }
    return {module_rule::none, {}, line};
}

}  // namespace korvat::tests
