#pragma once
// Shared by the module rewriter tests: a table of lines in and lines out,
// run through rewrite_module_line as the driver would write them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/module_rewriter.h"
#include "convert/rename_tables.h"

namespace korvat::tests {

enum class table_kind { update, inquiry, report };

inline const rename_table& table_of(const rename_tables& tables, table_kind kind) {
    switch (kind) {
        case table_kind::update: return tables.update;
        case table_kind::inquiry: return tables.inquiry;
        case table_kind::report: return tables.report;
    }
    return tables.update;
}

// The lines that reach the work file for one program line: those written
// ahead, then current_line.
inline std::vector<std::string> module_output(std::string line, const rename_table& table, std::string_view stem) {
    const auto ahead = rewrite_module_line(line, table, stem);
    std::vector<std::string> written(ahead.begin(), ahead.end());
    written.push_back(line);
    return written;
}

inline std::vector<std::string> filter_lines(std::string_view end = "      endif") {
    return {"      set filter to", "      if '' <> trim(filt_str)", "        set filter to &filt_str",
            std::string(end)};
}

struct module_case {
    table_kind kind;
    std::string_view stem;
    std::string_view line;
    std::vector<std::string> written;
};

inline std::ostream& operator<<(std::ostream& out, const module_case& c) {
    return out << "[" << c.stem << "] \"" << c.line << "\"";
}

// Runs each case against the tables that profile builds from the case's stem.
inline void expect_cases(const conversion_profile& profile, const std::vector<module_case>& cases) {
    for (const module_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        const rename_tables tables = build_rename_tables(c.stem, profile);
        EXPECT_EQ(module_output(std::string(c.line), table_of(tables, c.kind), c.stem), c.written);
    }
}

}  // namespace korvat::tests
