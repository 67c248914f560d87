// The sample applications as a whole through a Clipper-compatible compiler
// (Harbour's hbmk2). Converted module by module with the real programs, as
// the guide (doc/guide.md) walks a user through it, each compiles and links
// into one program; as generated it does not link, since every module
// defines the same generic procedures. The compiler comes from outside the
// project: KORVAT_HARBOUR_DIR, or the harbour folder beside the source tree.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/temp_dir.h"

namespace korvat::testing {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = KORVAT_SOURCE_DIR;
const fs::path bin_dir = KORVAT_BIN_DIR;

fs::path harbour_dir() {
    const char* set = std::getenv("KORVAT_HARBOUR_DIR");
    return set && *set ? fs::path(set) : source_dir / ".." / "shared" / "harbour";
}

struct menu_answer {
    const char* called;  // the name the question shows
    const char* answer;
};

struct module_name {
    const char* name;
    std::vector<menu_answer> answers;
};

// One start of the converter: one program type, the files typed one after
// the other.
struct conversion_run {
    const char* type_key;
    std::vector<module_name> modules;
};

struct application_case {
    const char* program;
    const char* folder;                // under examples/
    std::vector<conversion_run> runs;  // the menus last, as the guide says
    const char* main_menu;             // the first module given to the linker
    const char* duplicate;             // a generic procedure the modules all define
};

void PrintTo(const application_case& c, std::ostream* os) { *os << c.program; }

struct command_result {
    int status = -1;
    std::string output;
};

command_result run_command(const std::string& command) {
    command_result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, count);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::set<std::string> programs_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".PRG") names.insert(entry.path().stem().string());
    return names;
}

void copy_programs(const fs::path& from, const fs::path& to) {
    for (const std::string& name : programs_in(from)) fs::copy_file(from / (name + ".PRG"), to / (name + ".PRG"));
}

// The name question as its row stands, from the first column.
const std::string name_question_row = "           " + name_question;

void convert(const application_case& c, const conversion_run& run, const fs::path& dir) {
    wrapped_program program((bin_dir / c.program).string(), dir);
    tmux_session& term = program.term();
    for (std::size_t i = 0; i < run.modules.size(); ++i) {
        const module_name& module = run.modules[i];
        SCOPED_TRACE(module.name);
        ASSERT_TRUE(term.wait_for_line(10, name_question_row)) << term.screen_text();
        term.send_text(module.name);
        term.send_keys({"Enter"});
        if (i == 0) {
            ASSERT_TRUE(term.wait_for_text(type_question)) << term.screen_text();
            term.send_text(run.type_key);
        }
        for (const menu_answer& a : module.answers) {
            std::string question = "Is " + std::string(a.called) + " a (M)enu program or a (P)rocedure?";
            ASSERT_TRUE(term.wait_for_text(question)) << term.screen_text();
            term.send_text(a.answer);
            term.send_keys({"Enter"});
        }
        ASSERT_TRUE(term.wait_for_line(12, more_files_row)) << term.screen_text();
        term.send_text(i + 1 == run.modules.size() ? "N" : "Y");
        term.send_keys({"Enter"});
    }
    EXPECT_EQ(program.wait_for_end(), 0) << term.screen_text();
}

// hbmk2 in a work folder of its own, so that the compiler's folder may be
// read-only; the main menu first, since it is the application's start.
command_result compile_and_link(const application_case& c, const fs::path& dir) {
    const fs::path hbmk2 = harbour_dir() / "bin" / "hbmk2";
    fs::create_directory(dir / "obj");
    std::string command =
        "cd " + quoted(dir) + " && " + quoted(hbmk2) + " -gtcgi -m -workdir=obj " + c.main_menu + ".PRG";
    for (const std::string& name : programs_in(dir))
        if (name != c.main_menu) command += " " + name + ".PRG";
    return run_command(command + " -oapp");
}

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
    for (const std::string& module : programs_in(dir))
        for (const std::string& name : declared_procedures(file_text(dir / (module + ".PRG")))) {
            std::string where = module;
            where += " ";
            where += name;
            auto [first, fresh] = seen.emplace(name.substr(0, 10), where);
            EXPECT_TRUE(fresh) << first->second << " and " << module << " " << name;
        }
}

class sample_application : public ::testing::TestWithParam<application_case> {};

TEST_P(sample_application, links_once_converted_and_not_before) {
    const application_case& c = GetParam();
    const fs::path hbmk2 = harbour_dir() / "bin" / "hbmk2";
    ASSERT_TRUE(fs::exists(hbmk2)) << "no Clipper-compatible compiler at " << hbmk2.string()
                                   << ": this test needs Harbour's hbmk2 (set KORVAT_HARBOUR_DIR)";
    const fs::path examples = source_dir / "examples" / c.folder;

    std::set<std::string> converted;
    for (const conversion_run& run : c.runs)
        for (const module_name& module : run.modules) converted.insert(module.name);
    ASSERT_EQ(converted, programs_in(examples)) << "every module of the application is converted";

    temp_dir generated;
    copy_programs(examples, generated.path());
    command_result before = compile_and_link(c, generated.path());
    EXPECT_NE(before.status, 0) << before.output;
    EXPECT_NE(before.output.find("multiple definition of `HB_FUN_" + std::string(c.duplicate) + "'"), std::string::npos)
        << before.output;
    EXPECT_EQ(before.output.find("undefined reference"), std::string::npos)
        << "every procedure called is defined in a module\n"
        << before.output;

    temp_dir app;
    copy_programs(examples, app.path());
    for (const conversion_run& run : c.runs) {
        convert(c, run, app.path());
        if (::testing::Test::HasFatalFailure()) return;
    }
    expect_names_distinct_in_ten_characters(app.path());
    command_result after = compile_and_link(c, app.path());
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_TRUE(fs::exists(app / "app")) << after.output;
}

INSTANTIATE_TEST_SUITE_P(
    converters, sample_application,
    ::testing::Values(
        application_case{
            "korvat",
            "sample",
            {{"U", {{"ORDERS", {}}}},
             {"I", {{"ORDINQ", {}}}},
             {"R", {{"ORDREP", {}}}},
             {"M", {{"ORDMENU", {{"ORDERS", "P"}, {"ORDINQ", "P"}, {"REPMEN", "M"}}}, {"REPMENU", {{"ORDREP", "P"}}}}}},
            "ORDMENU",
            "CHK_FILS"},
        application_case{"korvat1",
                         "earlier",
                         {{"U", {{"CUSTOM", {}}}},
                          {"I", {{"CUSINQ", {}}}},
                          {"R", {{"CUSREP", {}}}},
                          {"M", {{"CUSMNU", {{"CUSTOM", "P"}, {"CUSINQ", "P"}, {"CUSREP", "P"}}}}}},
                         "CUSMNU",
                         "CHK_FILS"}),
    [](const auto& test) { return std::string(test.param.program); });

}  // namespace
}  // namespace korvat::testing
