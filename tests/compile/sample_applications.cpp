/*
 * Turns a sample's sources into built programs: it copies them into a directory, answers the
 * converter's questions through a tmux session and runs hbmk2 through the shell. The order counts,
 * since convert_modules and compile_and_link both work on what already stands in that directory.
 * One application_case carries the converter's name, the scripted answers and the main menu
 * through these steps. A dialogue that goes astray is a fatal gtest failure, while the builds hand
 * back a command_result for the caller to check.
 */
#include "tests/compile/sample_applications.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"

namespace korvat::tests {

namespace fs = std::filesystem;

namespace {

const fs::path source_dir = KORVAT_SOURCE_DIR;
const fs::path bin_dir = KORVAT_BIN_DIR;

// Keeps the shell from splitting a path at blanks; the path must hold no single quote of its own.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The name question as its row stands, from the first column.
const std::string name_question_row = "           " + name_question;

void convert_run(const application_case& c, const conversion_run& run, const fs::path& dir) {
    wrapped_program program((bin_dir / c.program).string(), dir);
    tmux_session& term = program.term();
    for (std::size_t i = 0; i < run.modules.size(); ++i) {
        const module_name& module = run.modules[i];
        SCOPED_TRACE(module.name);
        ASSERT_TRUE(term.wait_for_line(10, name_question_row)) << term.screen_text();
        term.send_text(module.name);
        term.send_keys({"Enter"});
        // Only the first name of a run is followed by the type question, and its key goes without
        // Enter.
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
        // N after the last module lets the program end: the order sample's menu run sends Y after
        // ORDMENU and N after REPMENU.
        term.send_text(i + 1 == run.modules.size() ? "N" : "Y");
        term.send_keys({"Enter"});
    }
    EXPECT_EQ(program.wait_for_end(), 0) << term.screen_text();
}

command_result hbmk2(const fs::path& dir, const std::string& work_dir, const std::string& arguments) {
    // A folder already there is no error, but dir itself must exist; work_dir goes to the shell
    // unquoted, so it must be one plain word.
    fs::create_directory(dir / work_dir);
    return run_command("cd " + quoted(dir) + " && " + quoted(hbmk2_path()) + " -gttrm -m -workdir=" + work_dir + " " +
                       arguments);
}

}  // namespace

const application_case& order_sample() {
    static const application_case sample{
        "korvat",
        "sample",
        {{"U", {{"ORDERS", {}}}},
         {"I", {{"ORDINQ", {}}}},
         {"R", {{"ORDREP", {}}}},
         {"M", {{"ORDMENU", {{"ORDERS", "P"}, {"ORDINQ", "P"}, {"REPMEN", "M"}}}, {"REPMENU", {{"ORDREP", "P"}}}}}},
        "ORDMENU",
        "CHK_FILS"};
    return sample;
}

const application_case& earlier_sample() {
    static const application_case sample{"korvat1",
                                         "earlier",
                                         {{"U", {{"CUSTOM", {}}}},
                                          {"I", {{"CUSINQ", {}}}},
                                          {"R", {{"CUSREP", {}}}},
                                          {"M", {{"CUSMNU", {{"CUSTOM", "P"}, {"CUSINQ", "P"}, {"CUSREP", "P"}}}}}},
                                         "CUSMNU",
                                         "CHK_FILS"};
    return sample;
}

fs::path examples_dir(const application_case& c) { return source_dir / "examples" / c.folder; }

fs::path hbmk2_path() {
    const char* set = std::getenv("KORVAT_HARBOUR_DIR");
    const fs::path harbour = set && *set ? fs::path(set) : source_dir / ".." / "shared" / "harbour";
    return harbour / "bin" / "hbmk2";
}

command_result run_command(const std::string& command) {
    command_result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, count);
    int status = pclose(pipe);
    // A command ended by a signal gives -1, the same value that result keeps when popen fails.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::set<std::string> modules_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".PRG" && entry.path().stem() != data_maker)
            names.insert(entry.path().stem().string());
    return names;
}

void copy_sample(const application_case& c, const fs::path& dir) {
    const fs::path from = examples_dir(c);
    // copy_file throws when the target exists, so dir must not hold these files yet.
    for (const std::string& name : modules_in(from)) fs::copy_file(from / (name + ".PRG"), dir / (name + ".PRG"));
    fs::copy_file(from / (data_maker + ".PRG"), dir / (data_maker + ".PRG"));
}

void convert_modules(const application_case& c, const fs::path& dir) {
    for (const conversion_run& run : c.runs) {
        convert_run(c, run, dir);
        // An ASSERT in convert_run returns from that function alone; without this check the next
        // run would start after a failed one.
        if (testing::Test::HasFatalFailure()) return;
    }
}

command_result compile_and_link(const application_case& c, const fs::path& dir) {
    // The main menu goes first and is skipped in the loop, so it is not given twice. With its five
    // modules in dir, the order sample gives ORDMENU.PRG ORDERS.PRG ORDINQ.PRG ORDREP.PRG
    // REPMENU.PRG -oapp.
    std::string modules = std::string(c.main_menu) + ".PRG";
    for (const std::string& name : modules_in(dir))
        if (name != c.main_menu) modules += " " + name + ".PRG";
    return hbmk2(dir, "obj", modules + " -oapp");
}

command_result build_data_maker(const fs::path& dir) { return hbmk2(dir, "obj-data", data_maker + ".PRG -omakedata"); }

}  // namespace korvat::tests
