// The real program as a job of a job-control shell (tests/programs/
// job_shell): stopped with SIGTSTP and continued, and started in the
// background. While it stands the terminal is the shell's, cooked and with
// the cursor; when it goes on it takes the terminal again, draws the whole
// screen and the dialogue goes on where it was.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/sample_orders.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path bin_dir = KORVAT_BIN_DIR;
const fs::path source_dir = KORVAT_SOURCE_DIR;
const std::string job_shell = std::string(KORVAT_TEST_PROGRAMS_DIR) + "/job_shell";

// The one child of the job shell: the converter.
pid_t job_of(pid_t shell) {
    pid_t job = 0;
    eventually([&] {
        std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
        return static_cast<bool>(children >> job);
    });
    return job;
}

// The state letter of /proc/<pid>/stat: R, S, T (stopped) ...
char process_state(pid_t pid) {
    const std::string text = file_text("/proc/" + std::to_string(pid) + "/stat");
    std::size_t end_of_name = text.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= text.size() ? '?' : text[end_of_name + 2];
}

// The settings of the pane's terminal as stty -g gives them now.
std::string pane_settings(const tmux_session& term) {
    const std::string command = "stty -g < '" + term.query("#{pane_tty}") + "'";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

struct sample_dir {
    temp_dir dir;
    sample_dir() { copy_sample_orders(source_dir, dir); }
};

void convert_orders_and_end(wrapped_program& run, const sample_dir& sample) {
    tmux_session& term = run.term();
    term.send_keys({"Enter"});
    ASSERT_TRUE(answer_type(term, "u"));
    ASSERT_TRUE(answer_more_files(term, "N"));
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
    EXPECT_TRUE(eventually([&] { return term.query("#{cursor_flag}") == "1"; }, std::chrono::seconds(5)));
    expect_sample_orders_converted(source_dir, sample.dir);
}

TEST(korvat_as_a_job, stopped_gives_the_terminal_back_and_continued_goes_on_where_it_was) {
    sample_dir sample;
    wrapped_program run((bin_dir / "korvat").string(), sample.dir.path(), "", job_shell);
    tmux_session& term = run.term();
    ASSERT_TRUE(shows(term, name_question));
    term.send_text("ORD");
    ASSERT_TRUE(term.wait_for_text(name_question + " ORD")) << term.screen_text();
    const pid_t korvat = job_of(run.pid());
    ASSERT_GT(korvat, 0);
    const std::string raw = pane_settings(term);

    ASSERT_EQ(::kill(korvat, SIGTSTP), 0);
    EXPECT_TRUE(eventually([&] { return process_state(korvat) == 'T'; })) << "not stopped";
    EXPECT_TRUE(eventually([&] { return pane_settings(term) == run.settings_before(); }, std::chrono::seconds(5)))
        << "the terminal is not the shell's while the program stands";
    EXPECT_TRUE(eventually([&] { return term.query("#{cursor_flag}") == "1"; }, std::chrono::seconds(5)));

    ASSERT_EQ(::kill(korvat, SIGCONT), 0);
    EXPECT_TRUE(eventually([&] { return pane_settings(term) == raw; }, std::chrono::seconds(5)))
        << "not in raw mode again";
    // Drawn whole again: the banner's top edge and the entry so far.
    EXPECT_TRUE(term.wait_for_line(1, banner_top_edge())) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text(name_question + " ORD")) << term.screen_text();
    EXPECT_EQ(term.query("#{cursor_flag}"), "1");

    term.send_text("ERS");
    ASSERT_TRUE(term.wait_for_text(name_question + " ORDERS")) << term.screen_text();
    convert_orders_and_end(run, sample);
}

TEST(korvat_as_a_job, started_in_the_background_waits_for_the_foreground) {
    sample_dir sample;
    wrapped_program run((bin_dir / "korvat").string(), sample.dir.path(), "", job_shell + " --background");
    tmux_session& term = run.term();
    const pid_t korvat = job_of(run.pid());
    ASSERT_GT(korvat, 0);
    EXPECT_TRUE(eventually([&] { return process_state(korvat) == 'T'; })) << "not stopped in the background";
    EXPECT_NE(pane_settings(term), run.settings_before()) << "the shell's line editor should hold the terminal";
    EXPECT_EQ(term.screen_text().find("KORVAT"), std::string::npos) << term.screen_text();

    ASSERT_EQ(::kill(run.pid(), SIGUSR1), 0);  // the job shell's fg
    ASSERT_TRUE(shows(term, name_question));
    term.send_text("ORDERS");
    convert_orders_and_end(run, sample);
}

}  // namespace
}  // namespace korvat::tests
