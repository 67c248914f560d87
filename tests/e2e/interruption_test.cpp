// The real program ended by a signal in the middle of its work: at the
// Menu question, and while it copies a long program. Whatever the signal,
// a crash included, the program file keeps its text; after every signal but
// SIGKILL the terminal is as it was before the program started, with the
// cursor showing, and the work file holds the start of the converted text
// under its own name.

#include <signal.h>

#include <optional>
#include <ostream>
#include <vector>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/pty_session.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path bin_dir = KORVAT_BIN_DIR;

// Many lines that no Menu rule changes, then one block that asks.
std::string menu_program() {
    std::string text;
    while (text.size() < (std::size_t{3} << 20)) text += "* filler line of the menu, unchanged\r\n";
    return text + "   if file('CUSTINQ.PRG')\r\n      set procedure to CUSTINQ\r\n      do CUSTINQ\r\nenddo\r\n";
}

// Long enough that the conversion is still running when the signal comes.
std::string long_program() {
    std::string block = "* a comment line that no rule changes at all, repeated\r\n";
    std::string text;
    text.reserve(std::size_t{64} << 20);
    while (text.size() < (std::size_t{64} << 20)) text += block;
    return text;
}

// A crash leaves no core file among the files under test.
const std::string no_core_files = "ulimit -c 0";

// The restore leaves the cursor on the row below the program's 25, so that
// the shell goes on under all the program showed: below the banner's lower
// line on row 24 come row 25 and then the lines the shell has written since.
bool cursor_below_the_program(const tmux_session& term) {
    const std::vector<std::string> lines = term.capture();
    std::size_t row = 0;
    while (row < lines.size() && lines[row].find(" Free software from the KORVAT project ") == std::string::npos) ++row;
    if (row == lines.size()) return false;
    std::size_t cursor_row = row + 2;
    for (std::size_t after = row + 1; after < lines.size(); ++after)
        if (!lines[after].empty()) ++cursor_row;
    return term.query("#{cursor_y}") == std::to_string(cursor_row);
}

enum class moment { menu_question, long_conversion };

struct interruption {
    const char* name;
    int signal;
    moment when;
};

void PrintTo(const interruption& c, std::ostream* out) { *out << c.name; }

class interrupted_korvat : public testing::TestWithParam<interruption> {};

TEST_P(interrupted_korvat, leaves_the_program_file_whole) {
    const interruption& c = GetParam();
    temp_dir dir;
    const std::string original = c.when == moment::menu_question ? menu_program() : long_program();
    dir.write_file("ORDERS.PRG", original);
    wrapped_program run((bin_dir / "korvat").string(), dir.path(), no_core_files);
    tmux_session& term = run.term();

    if (c.when == moment::menu_question) {
        ASSERT_TRUE(start_conversion(term, "ORDERS", "m"));
        ASSERT_TRUE(term.wait_for_text("Is CUSTIN a (M)enu program or a (P)rocedure?")) << term.screen_text();
    } else {
        ASSERT_TRUE(start_conversion(term, "ORDERS", "u"));
        ASSERT_TRUE(eventually([&] { return dir.exists("ORDERS.$$$"); })) << term.screen_text();
    }
    run.signal(c.signal);

    EXPECT_EQ(run.wait_for_end(), 128 + c.signal) << term.screen_text();
    // Not committed: the text is where it was, under its own name only.
    ASSERT_FALSE(dir.exists("ORDERS.BAK")) << "the conversion ended before the signal came";
    EXPECT_TRUE(dir.read_file("ORDERS.PRG") == original) << "the program file changed";
    ASSERT_TRUE(dir.exists("ORDERS.$$$"));
    const std::string work = dir.read_file("ORDERS.$$$");
    // Every line so far is copied unchanged, so the work file is a start of the original.
    EXPECT_LT(work.size(), original.size());
    EXPECT_TRUE(original.compare(0, work.size(), work) == 0) << "the work file is not a start of the text";
    EXPECT_EQ(dir.listing(), "ORDERS.$$$\nORDERS.PRG\n");
    if (c.signal != SIGKILL) {
        EXPECT_EQ(run.settings_after(), run.settings_before()) << "the terminal settings were not restored";
        // tmux may still be reading the program's last bytes.
        EXPECT_TRUE(eventually([&] { return term.query("#{cursor_flag}") == "1"; }, std::chrono::seconds(5)))
            << "the cursor is still hidden";
        EXPECT_TRUE(eventually([&] { return cursor_below_the_program(term); }, std::chrono::seconds(5)))
            << "cursor on row " << term.query("#{cursor_y}") << " of\n"
            << term.screen_text();
    }
}

INSTANTIATE_TEST_SUITE_P(signals, interrupted_korvat,
                         testing::Values(interruption{"term_at_menu_question", SIGTERM, moment::menu_question},
                                         interruption{"hup_at_menu_question", SIGHUP, moment::menu_question},
                                         interruption{"kill_at_menu_question", SIGKILL, moment::menu_question},
                                         interruption{"term_while_copying", SIGTERM, moment::long_conversion},
                                         interruption{"hup_while_copying", SIGHUP, moment::long_conversion},
                                         interruption{"kill_while_copying", SIGKILL, moment::long_conversion},
                                         interruption{"segv_while_copying", SIGSEGV, moment::long_conversion},
                                         interruption{"abrt_while_copying", SIGABRT, moment::long_conversion}),
                         [](const testing::TestParamInfo<interruption>& param) { return param.param.name; });

// Every signal whose default action ends the program, at the name question:
// the program ends by that signal and the terminal is as it was.
class fatal_signal : public testing::TestWithParam<int> {};

TEST_P(fatal_signal, restores_the_terminal_and_ends_by_the_signal) {
    const int number = GetParam();
    temp_dir dir;
    wrapped_program run((bin_dir / "korvat").string(), dir.path(), no_core_files);
    tmux_session& term = run.term();
    ASSERT_TRUE(shows(term, name_question));
    term.send_text("ORD");
    ASSERT_TRUE(term.wait_for_text("program: ? ORD")) << term.screen_text();
    run.signal(number);

    EXPECT_EQ(run.wait_for_end(), 128 + number) << term.screen_text();
    EXPECT_EQ(run.settings_after(), run.settings_before()) << "the terminal settings were not restored";
    EXPECT_TRUE(eventually([&] { return term.query("#{cursor_flag}") == "1"; }, std::chrono::seconds(5)))
        << "the cursor is still hidden";
    EXPECT_EQ(dir.listing(), "");
}

INSTANTIATE_TEST_SUITE_P(signals, fatal_signal,
                         testing::Values(SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
                                         SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGSYS, SIGPWR,
                                         SIGRTMIN, SIGRTMAX),
                         [](const testing::TestParamInfo<int>& param) {
                             const int number = param.param;
                             if (number >= SIGRTMIN) return "SIGRT" + std::to_string(number - SIGRTMIN);
                             return std::string("SIG") + sigabbrev_np(number);
                         });

// A signal may cut a frame short in the line-drawing set of a terminal that
// is not UTF-8: the restore's last bytes put ASCII back. A UTF-8 terminal is
// never switched, and its restore leaves the character sets alone.
TEST(interrupted_korvat_charset, ascii_is_in_force_after_the_restore_where_the_box_was_drawn_from_line_drawing) {
    const std::string restore_end = "\x1b[?1036r";
    const std::string ascii = "\x1b(B";
    const struct {
        std::string_view locale;
        int signal;
        std::string ending;
    } cases[] = {{"C", SIGTERM, restore_end + ascii},
                 {"en_US.ISO-8859-1", SIGHUP, restore_end + ascii},
                 {"C.UTF-8", SIGTERM, restore_end}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        temp_dir dir;
        pty_session session({(bin_dir / "korvat").string()}, dir.path(), "xterm-256color", c.locale);
        ASSERT_TRUE(session.wait_for_text(name_question)) << session.screen().text();
        session.signal(c.signal);
        EXPECT_EQ(session.wait_for_exit(), std::nullopt) << "not ended by the signal";
        const std::string& output = session.output();
        EXPECT_TRUE(output.ends_with(c.ending))
            << testing::PrintToString(output.substr(output.size() - std::min<std::size_t>(output.size(), 60)));
        if (c.ending == restore_end) {
            EXPECT_EQ(output.find(ascii), std::string::npos);
        }
    }
}

// Real crashes, not signals sent from outside: the handler runs on a stack
// of its own when the stack has run out, and the fault itself, met again
// after the handler, ends the program.
struct crash {
    const char* how;
    int signal;
};

void PrintTo(const crash& c, std::ostream* out) { *out << c.how; }

class crashed_program : public testing::TestWithParam<crash> {};

TEST_P(crashed_program, restores_the_terminal_and_ends_by_the_signal) {
    const crash& c = GetParam();
    temp_dir dir;
    wrapped_program run(std::string(KORVAT_TEST_PROGRAMS_DIR) + "/terminal_crash " + c.how, dir.path(), no_core_files);
    tmux_session& term = run.term();

    EXPECT_EQ(run.wait_for_end(), 128 + c.signal) << term.screen_text();
    EXPECT_EQ(run.settings_after(), run.settings_before()) << "the terminal settings were not restored";
    EXPECT_TRUE(eventually([&] { return term.query("#{cursor_flag}") == "1"; }, std::chrono::seconds(5)))
        << "the cursor is still hidden";
}

INSTANTIATE_TEST_SUITE_P(crashes, crashed_program,
                         testing::Values(crash{"fault", SIGSEGV}, crash{"overflow", SIGSEGV},
                                         crash{"terminate", SIGABRT}),
                         [](const testing::TestParamInfo<crash>& param) { return param.param.how; });

// Closing the window: the terminal goes away under the program (the tmux
// server ends), which gets SIGHUP from the kernel and cannot write to the
// terminal any more.
TEST(interrupted_korvat_window, closed_at_the_menu_question) {
    temp_dir dir;
    const std::string original = menu_program();
    dir.write_file("ORDERS.PRG", original);
    std::optional<wrapped_program> run;
    run.emplace((bin_dir / "korvat").string(), dir.path());
    tmux_session& term = run->term();
    ASSERT_TRUE(start_conversion(term, "ORDERS", "m"));
    ASSERT_TRUE(term.wait_for_text("Is CUSTIN a (M)enu program or a (P)rocedure?")) << term.screen_text();
    const pid_t pid = run->pid();

    run.reset();

    EXPECT_TRUE(eventually([&] { return ::kill(pid, 0) != 0; })) << "the program outlived its terminal";
    EXPECT_TRUE(dir.read_file("ORDERS.PRG") == original) << "the program file changed";
    EXPECT_EQ(dir.listing(), "ORDERS.$$$\nORDERS.PRG\n");
}

}  // namespace
}  // namespace korvat::tests
