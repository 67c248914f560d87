// The real programs where the kernel does the failing: a file-size limit
// stands for a full disk, and the programs ignore SIGXFSZ, so the write
// fails with EFBIG and the user gets the failure report. And one whole run
// of each program under valgrind, which must find nothing. And the
// start-ups they refuse: no terminal, too few file descriptors. And the
// calls that make a commit survive a power cut, as strace sees them, and
// the answers of the kernel that strace puts in place of the real ones: an
// interrupted call, a file system without RENAME_NOREPLACE or hard links, a
// folder whose fsync fails.

#include <ostream>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path bin_dir = KORVAT_BIN_DIR;

std::string update_lines(std::size_t at_least, const char* call) {
    std::string text = "PROCEDURE ORDERS\r\n";
    while (text.size() < at_least) (text += call) += "\r\nuse orders index orders.ndx\r\n";
    return text;
}

bool strace_works() { return system("strace -qq -e trace=none true > /dev/null 2>&1") == 0; }

class file_size_limit : public testing::TestWithParam<const char*> {};

// sh counts the limit in blocks of 512 bytes: 1 MB. Under the second
// umask the work file is made read-only, and as the conversion's own it is
// deleted all the same.
INSTANTIATE_TEST_SUITE_P(umasks, file_size_limit, testing::Values("umask 022", "umask 0277"),
                         [](const auto& test) { return std::string(test.param).substr(6); });

TEST_P(file_size_limit, is_a_full_disk_and_keeps_the_original) {
    temp_dir dir;
    const std::string original = update_lines(std::size_t{3} << 20, "   do addrec");
    dir.write_file("ORDERS.PRG", original);
    wrapped_program run((bin_dir / "korvat").string(), dir.path(), std::string(GetParam()) + "; ulimit -f 2048");
    tmux_session& term = run.term();

    ASSERT_TRUE(start_conversion(term, "ORDERS", "u"));
    ASSERT_TRUE(term.wait_for_text("Hit any key to continue.")) << term.screen_text();
    const std::vector<std::string> shown = term.capture();
    EXPECT_EQ(shown[11], std::string(21, ' ') + "Conversion of ORDERS.PRG failed: Disk full") << term.screen_text();
    EXPECT_EQ(shown[13], std::string(21, ' ') + "ORDERS.PRG is unchanged.");
    EXPECT_EQ(shown[14], "");
    EXPECT_EQ(shown[15], std::string(21, ' ') + "Hit any key to continue.");
    EXPECT_TRUE(dir.read_file("ORDERS.PRG") == original) << "the program file changed";
    EXPECT_EQ(dir.listing(), "ORDERS.PRG\n");  // the incomplete work file is gone

    term.send_keys({"Enter"});
    ASSERT_TRUE(answer_more_files(term, "n"));
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
    EXPECT_TRUE(dir.read_file("ORDERS.PRG") == original);
    EXPECT_EQ(dir.listing(), "ORDERS.PRG\n");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool built_with_sanitizers = true;
#else
constexpr bool built_with_sanitizers = false;
#endif

// Started where it cannot work, the program says why in one line on
// standard error and ends with status 1, the terminal untouched.
struct refused_start {
    const char* name;
    const char* program;
    const char* redirection;
    const char* runner;  // prlimit, since the shell's own redirections need descriptors
    const char* message;
};

void PrintTo(const refused_start& c, std::ostream* os) { *os << c.name; }

class refused_start_of : public testing::TestWithParam<refused_start> {};

TEST_P(refused_start_of, says_why_and_ends_with_status_1) {
    const refused_start& c = GetParam();
    // The sanitizers' runtime opens pipes of its own to look at memory, and
    // fails first with four descriptors.
    if (built_with_sanitizers && *c.runner) GTEST_SKIP() << "the programs are built with the sanitizers";
    temp_dir dir;
    wrapped_program run((bin_dir / c.program).string() + " " + c.redirection + " 2> err", dir.path(), "", c.runner);

    EXPECT_EQ(run.wait_for_end(), 1) << run.term().screen_text();
    EXPECT_EQ(dir.read_file("err"), std::string(c.program) + ": " + c.message + "\n");
    EXPECT_EQ(run.settings_after(), run.settings_before());
    if (dir.exists("out")) {
        EXPECT_EQ(dir.read_file("out").size(), 0u) << "a screen drawn into the file";
    }
}

constexpr const char* no_terminal = "standard input and output must be a terminal";

INSTANTIATE_TEST_SUITE_P(
    programs, refused_start_of,
    testing::Values(refused_start{"korvat_output_to_a_file", "korvat", "> out", "", no_terminal},
                    refused_start{"korvat_input_from_a_file", "korvat", "< /dev/null", "", no_terminal},
                    refused_start{"korvat1_output_to_a_file", "korvat1", "> out", "", no_terminal},
                    refused_start{"korvat1_input_from_a_file", "korvat1", "< /dev/null", "", no_terminal},
                    refused_start{"korvat_with_four_descriptors", "korvat", "", "prlimit --nofile=4",
                                  "pipe2: Too many open files"}),
    [](const auto& test) { return std::string(test.param.name); });

class under_valgrind : public testing::TestWithParam<const char*> {};

TEST_P(under_valgrind, whole_run_is_clean) {
    // The sanitizers' runtime and valgrind cannot watch one program together.
    if (built_with_sanitizers) GTEST_SKIP() << "the programs are built with the sanitizers";
    if (system("valgrind --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "valgrind is not installed";
    temp_dir dir;
    const std::string original = update_lines(4000, "   do chk_fils");
    dir.write_file("ORDERS.PRG", original);
    wrapped_program run((bin_dir / GetParam()).string(), dir.path(), "",
                        "valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite");
    tmux_session& term = run.term();
    const auto slow = std::chrono::seconds(60);

    ASSERT_TRUE(answer_name(term, "NOSUCH", slow));  // the missing-file report, too
    ASSERT_TRUE(shows(term, "Hit any key to try again.", slow));
    term.send_text("x");
    ASSERT_TRUE(start_conversion(term, "ORDERS", "u", slow));
    ASSERT_TRUE(answer_more_files(term, "n", slow));

    EXPECT_EQ(run.wait_for_end(), 0) << "valgrind reports errors (exit status 99) or the run failed\n"
                                     << term.screen_text();
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_TRUE(dir.read_file("ORDERS.BAK") == original);
}

INSTANTIATE_TEST_SUITE_P(programs, under_valgrind, testing::Values("korvat", "korvat1"),
                         [](const auto& test) { return std::string(test.param); });

// The steps of a commit that reach the disk, from an strace log: the work
// file's creation, the fsyncs of the work file and of its folder, the
// renames; any other fsync shows by its descriptor.
std::vector<std::string> durable_steps(const std::string& log) {
    static const std::regex creation(R"re(openat\((\d+), "ORDERS\.\$\$\$", [^)]*O_CREAT[^)]*\) += (\d+))re");
    static const std::regex fsync(R"re((?:fsync|fdatasync)\((\d+)\) += 0)re");
    static const std::regex rename(R"re(rename(?:at2)?\([^"]*"([^"]+)", [^"]*"([^"]+)".*\) += 0)re");
    std::vector<std::string> steps;
    std::string folder = "none", work = "none";
    std::istringstream lines(log);
    std::smatch found;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, found, creation)) {
            folder = found[1], work = found[2];
            steps.push_back("create ORDERS.$$$");
        } else if (std::regex_search(line, found, fsync)) {
            steps.push_back(found[1] == work     ? "fsync ORDERS.$$$"
                            : found[1] == folder ? "fsync folder"
                                                 : "fsync " + found[1].str());
        } else if (std::regex_search(line, found, rename)) {
            steps.push_back("rename " + found[1].str() + " " + found[2].str());
        }
    }
    return steps;
}

// After a power cut the new ORDERS.PRG must hold the converted text and
// ORDERS.BAK the original: the work file's data is on the disk before it
// takes the program's name, and both names are on the disk before the
// run goes on.
TEST(korvat_faults, a_commit_reaches_the_disk_in_order) {
    if (!strace_works()) GTEST_SKIP() << "strace cannot trace here";
    temp_dir dir, records;
    dir.write_file("ORDERS.PRG", update_lines(4000, "   do addrec"));
    // LeakSanitizer cannot run under a tracer.
    const std::string runner = std::string(built_with_sanitizers ? "env ASAN_OPTIONS=detect_leaks=0 " : "") +
                               "strace -f -qq -e trace=fsync,fdatasync,renameat2,rename,openat -o " +
                               (records / "trace").string();
    wrapped_program run((bin_dir / "korvat").string(), dir.path(), "", runner);
    tmux_session& term = run.term();

    ASSERT_TRUE(start_conversion(term, "ORDERS", "u"));
    ASSERT_TRUE(answer_more_files(term, "n"));
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    const std::string trace = records.read_file("trace");
    EXPECT_EQ(durable_steps(trace),
              (std::vector<std::string>{"create ORDERS.$$$", "fsync ORDERS.$$$", "rename ORDERS.PRG ORDERS.BAK",
                                        "rename ORDERS.$$$ ORDERS.PRG", "fsync folder"}))
        << trace;
}

// One conversion with the stale files of an earlier run, so that every
// kind of call is made, while strace answers some calls on the folder's
// files in place of the kernel.
struct injected_answer {
    const char* name;
    std::string injections;  // strace's -e inject options
    // Must be in the trace, with "(INJECTED)" lines, to show the answers came.
    const char* also_made;
    // The report from row 12, column 22; none when the conversion went through.
    std::vector<std::string> report = {};
};

void PrintTo(const injected_answer& c, std::ostream* os) { *os << c.name; }

class injected : public testing::TestWithParam<injected_answer> {};

// Every second call of the kind is interrupted, so each is made again once.
// The listing of a folder makes two fcntl calls for each try: every third
// of those, so that a try gets through.
std::string interrupted(const char* call, const char* every = "2") {
    return std::string("-e inject=") + call + ":error=EINTR:when=1+" + every;
}

// A call as the trace shows it, without its result and the addresses and
// structures that strace shows only for a call that went through.
std::string call_of(const std::string& line) {
    static const std::regex shown(R"re(0x[0-9a-f]+(?: /\*[^*]*\*/)?|\{[^}]*\})re");
    std::string call = std::regex_replace(line.substr(0, line.rfind(" = ")), shown, "_");
    return call.substr(0, call.find_last_not_of(' ') + 1);
}

// The first interrupted call in the trace that is not made again soon
// after and then goes through (a folder's listing is made again from its
// open, three calls before); empty when there is none.
std::string interruptions_not_made_again(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream text(trace);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("= -1 EINTR") == std::string::npos || lines[i].find("(INJECTED)") == std::string::npos)
            continue;
        std::string call = call_of(lines[i]);
        bool made_again = false;
        for (std::size_t next = i + 1; next < lines.size() && next <= i + 4 && !made_again; ++next)
            made_again = call_of(lines[next]) == call && lines[next].find(" = -1 EINTR") == std::string::npos;
        if (!made_again) return call;
    }
    return "";
}

const std::string small_original = "PROCEDURE ORDERS\r\n   do addrec\r\nuse orders index orders.ndx\r\n";
const std::string small_converted = "PROCEDURE ORDERS00\r\n   do ORDERS1\r\nuse orders index orders.ntx\r\n";

TEST_P(injected, the_conversion_goes_on_or_says_what_failed) {
    const injected_answer& c = GetParam();
    if (!strace_works()) GTEST_SKIP() << "strace cannot trace here";
    temp_dir dir, records;
    dir.write_file("ORDERS.PRG", small_original);
    dir.write_file("ORDERS.$$$", "stale work file\r\n");
    dir.write_file("ORDERS.BAK", "stale backup\r\n");
    // Only the calls on the folder and its files; the shell's own dollar
    // sign is kept out of the work file's name.
    const std::string folder = fs::canonical(dir.path()).string();
    std::string paths;
    for (const char* name : {"", "/ORDERS.PRG", "/ORDERS.\\$\\$\\$", "/ORDERS.BAK"}) paths += " -P " + folder + name;
    const std::string runner = std::string(built_with_sanitizers ? "env ASAN_OPTIONS=detect_leaks=0 " : "") +
                               "strace -f -qq -o " + (records / "trace").string() + paths +
                               " -e trace=openat,newfstatat,getdents64,fsync,renameat2,renameat,linkat,unlinkat,"
                               "flock,fcntl " +
                               c.injections;
    wrapped_program run((bin_dir / "korvat").string(), dir.path(), "", runner);
    tmux_session& term = run.term();

    ASSERT_TRUE(start_conversion(term, "ORDERS", "u"));
    if (!c.report.empty()) {
        ASSERT_TRUE(term.wait_for_text("Hit any key to continue.")) << term.screen_text();
        const std::vector<std::string> shown = term.capture();
        for (std::size_t i = 0; i < c.report.size(); ++i)
            EXPECT_EQ(shown[11 + (i == 0 ? 0 : i + 1)], std::string(21, ' ') + c.report[i]) << term.screen_text();
        term.send_keys({"Enter"});
    }
    ASSERT_TRUE(answer_more_files(term, "n")) << term.screen_text();
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_TRUE(dir.read_file("ORDERS.BAK") == small_original);
    EXPECT_TRUE(dir.read_file("ORDERS.PRG") == small_converted);
    const std::string trace = records.read_file("trace");
    EXPECT_NE(trace.find("(INJECTED)"), std::string::npos) << "no call was answered by strace\n" << trace;
    EXPECT_EQ(interruptions_not_made_again(trace), "") << trace;
    EXPECT_TRUE(std::regex_search(trace, std::regex(std::string(c.also_made) + "\\(.*\\) += [0-9]"))) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    calls, injected,
    testing::Values(injected_answer{"openat_interrupted", interrupted("openat"), "openat"},
                    injected_answer{"newfstatat_interrupted", interrupted("newfstatat"), "newfstatat"},
                    injected_answer{"getdents64_interrupted", interrupted("getdents64"), "getdents64"},
                    injected_answer{"fsync_interrupted", interrupted("fsync"), "fsync"},
                    injected_answer{"renameat2_interrupted", interrupted("renameat2"), "renameat2"},
                    injected_answer{"unlinkat_interrupted", interrupted("unlinkat"), "unlinkat"},
                    injected_answer{"flock_interrupted", interrupted("flock"), "flock"},
                    injected_answer{"fcntl_interrupted", interrupted("fcntl", "3"), "fcntl"},
                    // A file system that refuses the flag: a hard link, then the old name removed.
                    injected_answer{"no_rename_noreplace_links_instead", "-e inject=renameat2:error=EINVAL", "linkat"},
                    injected_answer{"link_step_interrupted",
                                    "-e inject=renameat2:error=EINVAL -e inject=linkat:error=EINTR:when=1+2", "linkat"},
                    // Neither the flag nor hard links: the new name checked free, then a plain rename.
                    injected_answer{"no_rename_noreplace_nor_links_renames_plainly",
                                    "-e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM", "renameat"},
                    // The renames are made, but the folder's fsync fails: the names may
                    // not be on the disk, and the run must not say it is done.
                    injected_answer{"folder_fsync_fails",
                                    "-e inject=fsync:error=EIO:when=2",
                                    "fsync",
                                    {"Conversion of ORDERS.PRG failed: Path/File access error",
                                     "The original text is in ORDERS.BAK.", "The converted text is in ORDERS.PRG."}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace korvat::tests
