// The console in a real terminal: console_demo run in tmux at 80x25, keys
// typed through tmux, the screen read back as text.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/support/test_strings.h"
#include "tests/support/tmux_session.h"

namespace korvat::tests {
namespace {

const std::string demo = std::string(KORVAT_TEST_PROGRAMS_DIR) + "/console_demo";
const std::string prompt = "           Say something? ";

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text;
}

std::string file_text(const temp_dir& dir, std::string_view name) {
    return dir.exists(name) ? trimmed(dir.read_file(name)) : "<missing>";
}

// Polls for a file that the script in the pane makes; false at the deadline.
bool wait_for_file(const temp_dir& dir, std::string_view name) {
    auto end = std::chrono::steady_clock::now() + tmux_session::default_deadline;
    while (!dir.exists(name)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The demo run from a shell script that notes the terminal settings before
// and after it, and its exit status, in files of the working directory. The
// script then sleeps, so that the pane shows what the demo left behind.
class console_demo_in_tmux : public testing::TestWithParam<const char*> {
protected:
    void start(bool wait_for_prompt = true) {
        session_.emplace("stty -g > stty.before; sh -c 'echo $$ > demo.pid; exec " + demo +
                             "'; echo $? > demo.status; stty -g > stty.after; printf after-demo; "
                             "touch script.done; exec sleep 600",
                         dir_.path(), GetParam());
        if (wait_for_prompt) {
            ASSERT_TRUE(session().wait_for_line(10, trimmed(prompt))) << session().screen_text();
        }
    }

    tmux_session& session() { return *session_; }

    void expect_entry(std::string_view entry) {
        EXPECT_TRUE(session().wait_for_line(10, trimmed(prompt + std::string(entry)))) << "entry " << entry << "\n"
                                                                                       << session().screen_text();
    }

    // The script has ended; the demo with status, the terminal as it was.
    void expect_clean_end(const std::string& status) {
        ASSERT_TRUE(wait_for_file(dir_, "script.done")) << session().screen_text();
        EXPECT_EQ(file_text(dir_, "demo.status"), status);
        EXPECT_EQ(file_text(dir_, "stty.after"), file_text(dir_, "stty.before"));
        EXPECT_EQ(session().query("#{cursor_flag}"), "1");  // the cursor is visible again
    }

    temp_dir dir_;
    std::optional<tmux_session> session_;
};

TEST_P(console_demo_in_tmux, banner_edited_answer_and_restored_terminal) {
    start();
    auto lines = session().capture();
    EXPECT_EQ(lines[0], "\u250c" + repeated("\u2500", 78) + "\u2510");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("\u2502\\d\\d-\\d\\d-\\d{4}    KORVAT: Convert GENIFER "
                                                      "Ver\\. 2\\.0 to CLIPPER S'87 {8}\\d\\d:\\d\\d:\\d\\d\u2502")))
        << lines[1];
    EXPECT_EQ(lines[2], "\u2514" + repeated("\u2500", 78) + "\u2518");
    EXPECT_EQ(lines[23],
              " " + repeated("\u2593", 18) + " Free software from the KORVAT project " + repeated("\u2593", 21));
    EXPECT_EQ(session().query("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 9 26");

    session().send_text("hello world");
    expect_entry("hello world");
    session().send_keys({"Home"});
    session().send_text("X");  // overwrite mode at the start
    expect_entry("Xello world");
    session().send_keys({"IC"});
    session().send_text("Y");  // insert mode pushes the rest right
    expect_entry("XYello world");
    session().send_keys({"End", "C-Left"});
    session().send_text("W");  // End ended insert mode
    expect_entry("XYello World");
    session().send_keys({"C-Left", "C-Left", "DC"});
    expect_entry("Yello World");
    session().send_keys({"Escape"});
    expect_entry("");  // only after the escape timeout, or the next key would be Alt+it
    session().send_text("abc");
    session().send_keys({"Left", "Left", "IC"});
    session().send_text("Z");
    expect_entry("aZbc");
    session().send_keys({"Enter"});
    ASSERT_TRUE(session().wait_for_line(12, "           Answer: [aZbc]")) << session().screen_text();
    EXPECT_EQ(session().query("#{cursor_flag}"), "0");  // hidden while the demo waits for a key

    session().send_text("q");
    expect_clean_end("0");
    // The shell's output follows below the last row the program wrote.
    EXPECT_TRUE(session().wait_for_line(25, "after-demo")) << session().screen_text();
    EXPECT_EQ(session().capture()[11], "           Answer: [aZbc]");
}

TEST_P(console_demo_in_tmux, ctrl_c_breaks_with_the_dialogue_and_exit_status_0) {
    start();
    session().send_text("abc");
    expect_entry("abc");
    session().send_keys({"C-c"});
    ASSERT_TRUE(session().wait_for_line(10, trimmed(prompt) + " abc*Break*")) << session().screen_text();
    EXPECT_TRUE(session().wait_for_line(11, "Hit any key to return to system")) << session().screen_text();
    // Keys typed during the short pause are thrown away: type until one is taken.
    auto end = std::chrono::steady_clock::now() + tmux_session::default_deadline;
    while (!dir_.exists("script.done") && std::chrono::steady_clock::now() < end) {
        session().send_text("x");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    expect_clean_end("0");
    // On the row after the last line end, the banner where it was; an x typed
    // after the demo ended may stand before it.
    const auto lines = session().capture();
    EXPECT_TRUE(lines[11].ends_with("after-demo")) << session().screen_text();
    EXPECT_EQ(lines[0], "\u250c" + repeated("\u2500", 78) + "\u2510");
    EXPECT_TRUE(lines[23].starts_with(" " + repeated("\u2593", 18) + " Free software")) << session().screen_text();
}

TEST_P(console_demo_in_tmux, keys_typed_before_the_prompt_wait_in_order) {
    start(false);
    session().send_text("early");
    session().send_keys({"Enter", "q"});
    ASSERT_TRUE(session().wait_for_line(12, "           Answer: [early]")) << session().screen_text();
    expect_clean_end("0");
}

TEST_P(console_demo_in_tmux, sigterm_restores_the_terminal_and_ends_by_the_signal) {
    start();
    session().send_text("abc");
    expect_entry("abc");
    std::string pid = file_text(dir_, "demo.pid");
    ASSERT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
    expect_clean_end(std::to_string(128 + SIGTERM));
}

TEST_P(console_demo_in_tmux, small_window_shows_a_notice_until_it_is_large_again) {
    start();
    session().send_text("abc");
    expect_entry("abc");
    session().resize(20, 60);
    ASSERT_TRUE(session().wait_for_text("Please make the window at least 80 columns")) << session().screen_text();
    session().resize(25, 80);
    ASSERT_TRUE(session().wait_for_line(10, trimmed(prompt) + " abc")) << session().screen_text();
    EXPECT_EQ(session().capture()[0], "\u250c" + repeated("\u2500", 78) + "\u2510");
    session().send_keys({"Enter", "q"});
    expect_clean_end("0");
}

INSTANTIATE_TEST_SUITE_P(terminals, console_demo_in_tmux, testing::Values("screen-256color", "xterm-256color"),
                         [](const auto& param_info) {
                             std::string name = param_info.param;
                             return name.substr(0, name.find('-'));
                         });

TEST(console_demo_without_terminal, says_so_on_stderr_and_ends_with_1) {
    temp_dir dir;
    std::string command = demo + " < /dev/null > " + (dir / "out").string() + " 2> " + (dir / "err").string();
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(dir.read_file("err"), "console_demo: standard input and output must be a terminal\n");
    EXPECT_EQ(dir.read_file("out"), "");
}

}  // namespace
}  // namespace korvat::tests
