// The sample applications as a whole through a Clipper-compatible compiler
// (Harbour's hbmk2). Converted module by module with the real programs, as
// the guide walks a user through it, each compiles and links into one
// program; as generated it does not link, since every module defines the
// same generic procedures.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/compile/sample_applications.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/temp_dir.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

// The procedures a module declares, in capitals.
std::vector<std::string> declared_procedures(const std::string& text) {
    std::vector<std::string> names;
    for (std::string_view text_line : crlf_lines(text)) {
        std::string line(text_line);
        for (char& ch : line) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, 10, "PROCEDURE ") != 0) continue;
        start += 10;
        names.push_back(line.substr(start, line.find(' ', start) - start));
    }
    return names;
}

// The old compiler tells names apart by their first ten characters only,
// which Harbour does not check.
void expect_names_distinct_in_ten_characters(const fs::path& dir) {
    std::map<std::string, std::string> seen;
    for (const std::string& module : modules_in(dir))
        for (const std::string& name : declared_procedures(file_text(dir / (module + ".PRG")))) {
            std::string where = module;
            where += " ";
            where += name;
            auto [first, fresh] = seen.emplace(name.substr(0, 10), where);
            EXPECT_TRUE(fresh) << first->second << " and " << module << " " << name;
        }
}

class sample_application : public testing::TestWithParam<application_case> {};

TEST_P(sample_application, links_once_converted_and_not_before) {
    const application_case& c = GetParam();
    ASSERT_TRUE(fs::exists(hbmk2_path())) << "no Clipper-compatible compiler at " << hbmk2_path().string()
                                          << ": this test needs Harbour's hbmk2 (set KORVAT_HARBOUR_DIR)";

    std::set<std::string> converted;
    for (const conversion_run& run : c.runs)
        for (const module_name& module : run.modules) converted.insert(module.name);
    ASSERT_EQ(converted, modules_in(examples_dir(c))) << "every module of the application is converted";

    temp_dir generated;
    copy_sample(c, generated.path());
    command_result before = compile_and_link(c, generated.path());
    EXPECT_NE(before.status, 0) << before.output;
    EXPECT_NE(before.output.find("multiple definition of `HB_FUN_" + std::string(c.duplicate) + "'"), std::string::npos)
        << before.output;
    EXPECT_EQ(before.output.find("undefined reference"), std::string::npos)
        << "every procedure called is defined in a module\n"
        << before.output;

    temp_dir app;
    copy_sample(c, app.path());
    convert_modules(c, app.path());
    if (HasFatalFailure()) return;
    expect_names_distinct_in_ten_characters(app.path());
    command_result after = compile_and_link(c, app.path());
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_TRUE(fs::exists(app / "app")) << after.output;
}

INSTANTIATE_TEST_SUITE_P(converters, sample_application, testing::Values(order_sample(), earlier_sample()),
                         [](const auto& test) { return std::string(test.param.program); });

}  // namespace
}  // namespace korvat::tests
