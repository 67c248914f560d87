// Another program at work in the folder while a conversion runs: the typed
// folder renamed and another put in its place, a symbolic link to it
// re-pointed, the program file replaced, the work file replaced by a link,
// a file or a folder, or deleted. Each happens at a step where the
// converter waits or works, through the real file layer; then every file
// under the test's folder is compared byte for byte, and the screen must
// tell where each text is, naming a file only when it holds that text.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/run/program_texts.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/folder_state.h"
#include "tests/support/temp_dir.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const std::string original = crlf({"PROCEDURE ORDERS", "   do chk_fils"});
const std::string converted = crlf({"PROCEDURE ORDERS00", "   do ORDERS4"});
const std::string other_text = "another folder's program\r\n";
const std::string other_backup = "another folder's only original\r\n";
const std::string foreign_text = "not a program at all\r\n";
const std::string edited = "the program as an editor saved it\r\n";

void write(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// The test's folder: the program in app/, another program with its backup
// in other/, a file beside them.
void lay_out(const fs::path& root) {
    fs::create_directory(root / "app");
    fs::create_directory(root / "other");
    write(root / "app" / "ORDERS.PRG", original);
    write(root / "other" / "ORDERS.PRG", other_text);
    write(root / "other" / "ORDERS.BAK", other_backup);
    write(root / "foreign.txt", foreign_text);
}

void swap_folders(const fs::path& root) {
    fs::rename(root / "app", root / "appA");
    fs::rename(root / "other", root / "app");
}

void replace_work_file_by_link(const fs::path& root) {
    fs::remove(root / "app" / "ORDERS.$$$");
    fs::create_symlink("../foreign.txt", root / "app" / "ORDERS.$$$");
}

struct swap_case {
    const char* what;
    file_call at;  // the action comes just before the first call of this kind, or the n-th
    void (*act)(const fs::path& root);
    folder_state after;
    // The report from row 12, column 22; none when the conversion went through.
    std::vector<std::string> report;
    const char* typed = "app/ORDERS";
    std::size_t n = 1;
};

const folder_state other_untouched_in_app = {
    {"app", "<dir>"}, {"app/ORDERS.PRG", other_text}, {"app/ORDERS.BAK", other_backup}};

folder_state with(folder_state state, const folder_state& more) {
    state.insert(more.begin(), more.end());
    return state;
}

const folder_state others = {{"other", "<dir>"},
                             {"other/ORDERS.PRG", other_text},
                             {"other/ORDERS.BAK", other_backup},
                             {"foreign.txt", foreign_text}};

const std::vector<swap_case> cases = {
    {"the folder renamed and another put in its place at the type question",
     file_call::remove,
     swap_folders,
     with(other_untouched_in_app, {{"appA", "<dir>"},
                                   {"appA/ORDERS.PRG", converted},
                                   {"appA/ORDERS.BAK", original},
                                   {"foreign.txt", foreign_text}}),
     {}},
    {"the folder renamed and another put in its place just before the commit",
     file_call::check_file,
     swap_folders,
     with(other_untouched_in_app, {{"appA", "<dir>"},
                                   {"appA/ORDERS.PRG", converted},
                                   {"appA/ORDERS.BAK", original},
                                   {"foreign.txt", foreign_text}}),
     {}},
    {"a symbolic link to the folder re-pointed at the type question",
     file_call::remove,
     [](const fs::path& root) {
         fs::remove(root / "link");
         fs::create_directory_symlink("other", root / "link");
     },
     with(others,
          {{"app", "<dir>"}, {"app/ORDERS.PRG", converted}, {"app/ORDERS.BAK", original}, {"link", "-> other"}}),
     {},
     "link/ORDERS"},
    {"the program file replaced, as an editor saves, before the commit",
     file_call::check_file,
     [](const fs::path& root) {
         write(root / "app" / "ORDERS.new", edited);
         fs::rename(root / "app" / "ORDERS.new", root / "app" / "ORDERS.PRG");
     },
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", edited}, {"app/ORDERS.$$$", converted}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.PRG.",
      "The converted text is in APP/ORDERS.$$$."}},
    {"the work file replaced by a link to a file elsewhere before the commit",
     file_call::check_file,
     replace_work_file_by_link,
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", original}, {"app/ORDERS.$$$", "-> foreign.txt"}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.$$$.",
      "APP/ORDERS.PRG is unchanged."}},
    {"the work file replaced by another file before the commit",
     file_call::check_file,
     [](const fs::path& root) {
         fs::remove(root / "app" / "ORDERS.$$$");
         write(root / "app" / "ORDERS.$$$", foreign_text);
     },
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", original}, {"app/ORDERS.$$$", foreign_text}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.$$$.",
      "APP/ORDERS.PRG is unchanged."}},
    {"the work file replaced by a folder before the commit",
     file_call::check_file,
     [](const fs::path& root) {
         fs::remove(root / "app" / "ORDERS.$$$");
         fs::create_directory(root / "app" / "ORDERS.$$$");
     },
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", original}, {"app/ORDERS.$$$", "<dir>"}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.$$$.",
      "APP/ORDERS.PRG is unchanged."}},
    {"the work file deleted before the commit",
     file_call::check_file,
     [](const fs::path& root) { fs::remove(root / "app" / "ORDERS.$$$"); },
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", original}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.$$$.",
      "APP/ORDERS.PRG is unchanged."}},
    {"the work file replaced by a link between the renames",
     file_call::rename,
     replace_work_file_by_link,
     with(others, {{"app", "<dir>"}, {"app/ORDERS.BAK", original}, {"app/ORDERS.$$$", "-> foreign.txt"}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.$$$.",
      "The original text is in APP/ORDERS.BAK."},
     "app/ORDERS",
     2},
    {"the converted program replaced right after the renames",
     file_call::sync_directory,
     [](const fs::path& root) {
         fs::remove(root / "app" / "ORDERS.PRG");
         write(root / "app" / "ORDERS.PRG", foreign_text);
     },
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", foreign_text}, {"app/ORDERS.BAK", original}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.PRG.",
      "The original text is in APP/ORDERS.BAK."}},
    {"the backup replaced right after the renames",
     file_call::sync_directory,
     [](const fs::path& root) {
         fs::remove(root / "app" / "ORDERS.BAK");
         write(root / "app" / "ORDERS.BAK", foreign_text);
     },
     with(others, {{"app", "<dir>"}, {"app/ORDERS.PRG", converted}, {"app/ORDERS.BAK", foreign_text}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed APP/ORDERS.BAK.",
      "The converted text is in APP/ORDERS.PRG."}},
    {"a file put under the program's name between the renames",
     file_call::rename,
     [](const fs::path& root) { write(root / "app" / "ORDERS.PRG", foreign_text); },
     with(others, {{"app", "<dir>"},
                   {"app/ORDERS.PRG", foreign_text},
                   {"app/ORDERS.BAK", original},
                   {"app/ORDERS.$$$", converted}}),
     {"Conversion of APP/ORDERS.PRG failed: File already exists", "The original text is in APP/ORDERS.BAK.",
      "The converted text is in APP/ORDERS.$$$."},
     "app/ORDERS",
     2},
    {"the folder swapped and its work file deleted before the commit",
     file_call::check_file,
     [](const fs::path& root) {
         swap_folders(root);
         fs::remove(root / "appA" / "ORDERS.$$$");
     },
     with(other_untouched_in_app, {{"appA", "<dir>"}, {"appA/ORDERS.PRG", original}, {"foreign.txt", foreign_text}}),
     {"Conversion of APP/ORDERS.PRG failed: File changed", "Another program replaced or removed ORDERS.$$$.",
      "The names below are in the folder that was APP/.", "The original text is in ORDERS.PRG."}},
};

// The screen when the key after the type key was taken: the report, or,
// when the conversion went through, the more-files question.
void expect_shown(const screen& shown, const std::vector<std::string>& report) {
    if (report.empty()) {
        EXPECT_EQ(text_at(shown, 12, 10), "Are there any more PRG files to convert (Y/N)?: ?") << dump(shown);
        return;
    }
    EXPECT_EQ(text_at(shown, 12, 22), report[0]) << dump(shown);
    const int first = report.size() > 3 || report[1].starts_with("Another") ? 13 : 14;
    for (std::size_t i = 1; i < report.size(); ++i)
        EXPECT_EQ(text_at(shown, first + static_cast<int>(i) - 1, 22), report[i]) << dump(shown);
}

TEST(folder_swap, every_file_is_the_one_the_conversion_opened) {
    for (const swap_case& c : cases) {
        SCOPED_TRACE(c.what);
        converter_run one;
        lay_out(one.dir.path());
        if (std::string_view(c.typed).starts_with("link")) fs::create_directory_symlink("app", one.dir / "link");
        auto files = fake_file_system::passing_to(one.disk);
        files.before_call(c.n, c.at, [&] { c.act(one.dir.path()); });
        type_one_conversion_ending_a_report(one.keys, c.typed, "u");

        EXPECT_EQ(one.run(files), 0);

        EXPECT_EQ(state_of(one.dir.path()), c.after);
        // The key after the type key: the name's keys, Enter, the type key, then this one.
        expect_shown(one.at_key(std::string_view(c.typed).size() + 2), c.report);
    }
}

// Another process swaps a link to a file elsewhere in for the work file
// again and again while conversions run one after another: whatever the
// timing, a conversion that shows no report has the converted text under
// the program's name, and the text elsewhere is never touched.
TEST(folder_swap, a_link_swapped_in_again_and_again_never_passes_for_the_converted_text) {
    converter_run first;
    const fs::path root = first.dir.path();
    write(root / "foreign.txt", foreign_text);
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        const fs::path work = root / "ORDERS.$$$", link = root / "link.tmp";
        for (;;) {
            ::symlink("foreign.txt", link.c_str());
            ::rename(link.c_str(), work.c_str());
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::size_t runs = 0, committed = 0;
    while (std::chrono::steady_clock::now() < until) {
        converter_run one;
        fs::remove(root / "ORDERS.BAK");
        // A failed run may leave the swapped-in link under the program's
        // name (the instant between a rename's check and the rename): the
        // test's own write must not go through it.
        fs::remove(root / "ORDERS.PRG");
        write(root / "ORDERS.PRG", original);
        working_directory there(root);
        type_one_conversion_ending_a_report(one.keys, "ORDERS", "u");
        ASSERT_EQ(one.run(), 0);
        ++runs;
        const screen& shown = one.at_key(one.key_after_type_key());
        if (text_at(shown, 12, 10) != "Are there any more PRG files to convert (Y/N)?: ?") {
            EXPECT_EQ(text_at(shown, 12, 22).rfind("Conversion of ORDERS.PRG failed: ", 0), 0u) << dump(shown);
            EXPECT_NE(text_at(shown, 15, 22), "The converted text is in ORDERS.$$$.") << dump(shown);
            continue;
        }
        ++committed;
        ASSERT_FALSE(fs::is_symlink(root / "ORDERS.PRG"));
        EXPECT_EQ(file_text(root / "ORDERS.PRG"), converted);
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(state_of(root).at("foreign.txt"), foreign_text);
    EXPECT_GT(runs, 0u);
}

}  // namespace
}  // namespace korvat::tests
