// The real program in tmux at the moments when it does not wait for an
// answer, or cannot be seen: what stands on the screen during a long
// conversion, keys typed while the window is too small, answers typed
// ahead, and the row the shell prompt takes after Ctrl-C.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/pty_session.h"
#include "tests/support/sample_orders.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path bin_dir = KORVAT_BIN_DIR;
const fs::path source_dir = KORVAT_SOURCE_DIR;

const std::string small_notice = "Please make the window at least 80 columns";

// Under the sanitizers the program is slower by far: a smaller file still
// takes a second or more there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int program_megabytes = 32;
#else
constexpr int program_megabytes = 256;
#endif

// An Update program in which every line calls a generic procedure, large
// enough that converting it takes a second or more.
void write_long_program(const temp_dir& dir, std::string_view name) {
    const std::string line = "      do disp_msg with 'x'\r\n";
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) block += line;
    std::ofstream out(dir / name, std::ios::binary);
    for (int i = 0; i < program_megabytes; ++i) out << block;
}

void finish_run(wrapped_program& run) {
    tmux_session& term = run.term();
    ASSERT_TRUE(answer_more_files(term, "N", std::chrono::seconds(120)));
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
}

TEST(screen_during_work, shows_what_was_written_and_is_drawn_again_while_it_converts) {
    temp_dir dir;
    write_long_program(dir, "ORDBIG.PRG");
    wrapped_program run((bin_dir / "korvat").string(), dir.path());
    tmux_session& term = run.term();

    ASSERT_TRUE(start_conversion(term, "ORDBIG", "u"));
    // Drawn before the line loop: at the end the more-files question clears it.
    ASSERT_TRUE(term.wait_for_text("<< Now converting: ORDBIG.PRG>>")) << term.screen_text();
    // A resize in the middle of the work is answered in the middle of the work.
    term.resize(20, 70);
    ASSERT_TRUE(term.wait_for_text(small_notice)) << term.screen_text();
    EXPECT_FALSE(dir.exists("ORDBIG.BAK")) << "the conversion ended too soon to tell; make the program larger";
    term.resize(25, 80);
    // The second file of the run: no type question, and the name echo is seen
    // while it converts.
    ASSERT_TRUE(answer_more_files(term, "Y", std::chrono::seconds(60)));
    ASSERT_TRUE(answer_name(term, "ORDBIG"));
    EXPECT_TRUE(term.wait_for_line(10, "           Please enter then name of your dBase program: ORDBIG.PRG"))
        << term.screen_text();
    EXPECT_TRUE(dir.exists("ORDBIG.$$$")) << "the echo came only after the conversion";
    finish_run(run);
    EXPECT_EQ(dir.listing(), "ORDBIG.BAK\nORDBIG.PRG\n");
}

TEST(screen_during_work, keys_typed_while_the_window_is_too_small_wait_for_it) {
    temp_dir dir;
    copy_sample_orders(source_dir, dir);
    wrapped_program run((bin_dir / "korvat").string(), dir.path());
    tmux_session& term = run.term();
    ASSERT_TRUE(shows(term, name_question));

    term.resize(20, 70);
    ASSERT_TRUE(term.wait_for_text(small_notice)) << term.screen_text();
    term.send_text("ORDERS");
    term.send_keys({"Enter"});
    term.send_text("U");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(dir.listing(), "ORDERS.PRG\n") << "keys typed unseen drove the dialogue";
    EXPECT_TRUE(term.wait_for_text(small_notice)) << term.screen_text();

    // Large again: the keys are taken in order, as typed.
    term.resize(25, 80);
    finish_run(run);
    expect_sample_orders_converted(source_dir, dir);
}

TEST(screen_during_work, prompt_after_ctrl_c_follows_the_break_text_without_scrolling) {
    temp_dir dir;
    wrapped_program run((bin_dir / "korvat").string(), dir.path());
    tmux_session& term = run.term();
    ASSERT_TRUE(shows(term, name_question));
    term.send_text("ORD");
    term.send_keys({"C-c"});
    ASSERT_TRUE(term.wait_for_line(11, "Hit any key to return to system")) << term.screen_text();
    // Keys typed during the short pause are thrown away: type until one is
    // taken, slowly, so that no key reaches the shell to be echoed there.
    for (int tries = 0; tries < 10 && run.settings_after().empty(); ++tries) {
        term.send_text("x");
        eventually([&] { return !run.settings_after().empty(); }, std::chrono::seconds(1));
    }
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
    EXPECT_EQ(term.query("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 11 0") << term.screen_text();
    const auto lines = term.capture();
    EXPECT_EQ(lines[0], banner_top_edge()) << term.screen_text();
    EXPECT_TRUE(lines[9].ends_with("? ORD*Break*")) << term.screen_text();
    EXPECT_EQ(lines[11], "") << term.screen_text();
}

// A menu whose every choice calls a program in an "if file" block with an
// else branch of three lines, so that every call is asked about in turn.
void write_menu(const temp_dir& dir, std::string_view file_name, const std::vector<std::string>& called) {
    std::string menu = "PROCEDURE BIGMENU\r\n   do case\r\n";
    for (std::size_t n = 0; n < called.size(); ++n) {
        const std::string& name = called[n];
        menu.append("      case choice = ").append(std::to_string(n + 1)).append("\r\n");
        menu.append("         if file('").append(name).append(".PRG')\r\n");
        menu.append("            set procedure to ").append(name).append("\r\n");
        menu.append("            do ").append(name).append("\r\n         else\r\n");
        menu.append("            wait '").append(name).append(" not found'\r\n            clear\r\n");
        menu.append("         endif\r\n");
    }
    menu += "   endcase\r\nRETURN\r\n";
    dir.write_file(file_name, menu);
}

// A menu that calls many programs, every answer typed before the program
// asks: the questions the user never waits at are never drawn, and the
// screen at the end is the one the last answer leads to.
TEST(screen_during_work, answers_typed_ahead_draw_no_question_the_user_does_not_wait_at) {
    constexpr int calls = 40;
    temp_dir dir;
    std::string menu = "PROCEDURE BIGMENU\r\n   do case\r\n";
    for (int n = 0; n < calls; ++n) {
        const std::string name = "PRG" + std::to_string(100 + n);
        menu.append("      case choice = ").append(std::to_string(n)).append("\r\n");
        menu.append("         if file('").append(name).append(".PRG')\r\n");
        menu.append("            set procedure to ").append(name).append("\r\n");
        menu.append("            do ").append(name).append("\r\n         else\r\n");
        menu.append("            wait '").append(name).append(" not found'\r\n         endif\r\n");
    }
    menu += "   endcase\r\nRETURN\r\n";
    dir.write_file("BIGMENU.PRG", menu);
    pty_session session({(bin_dir / "korvat").string()}, dir.path(), "xterm-256color");
    ASSERT_TRUE(session.wait_for_text(name_question)) << session.screen().text();
    std::string answers = "BIGMENU\rM";
    for (int n = 0; n < calls; ++n) answers += "P\r";
    session.send(answers + "N\r");
    ASSERT_EQ(session.wait_for_exit(), 0) << session.screen().text();

    EXPECT_TRUE(session.screen().text().find("Conversion of Genifer programs to Clipper format is complete.") !=
                std::string::npos)
        << session.screen().text();
    // Every frame that changes the screen hides the cursor first. The
    // program also draws while it works, now and then, so a slow machine
    // may show a few frames more than the first and the last; a frame for
    // every answer would be one for each question.
    std::size_t frames = 0;
    for (std::size_t at = 0; (at = session.output().find("\x1b[?25l", at)) != std::string::npos; ++at) ++frames;
    EXPECT_LT(frames, std::size_t{calls / 4}) << frames << " frames for " << calls << " questions";
    EXPECT_TRUE(dir.read_file("BIGMENU.PRG").find("do PRG139\r\n") != std::string::npos);
}

// A menu answered one question at a time: each question is on the
// terminal, with the cursor behind its "? ", before the program waits for
// the answer. Nothing is typed until the question is seen, so a question
// left undrawn fails at the deadline.
TEST(screen_during_work, each_question_is_drawn_before_its_answer_is_awaited) {
    const std::vector<std::string> called = {"CUSTINQ", "ORDUPD", "STOCK", "ORDREP", "SUBMENU", "PRICES"};
    temp_dir dir;
    write_menu(dir, "BIGMENU.PRG", called);
    pty_session session({(bin_dir / "korvat").string()}, dir.path(), "xterm-256color");
    ASSERT_TRUE(session.wait_for_text(name_question)) << session.screen().text();
    session.send("BIGMENU\rM");
    for (std::size_t n = 0; n < called.size(); ++n) {
        const std::string question = "Is " + called[n].substr(0, 6) + " a (M)enu program or a (P)rocedure? ";
        const std::string row = std::string(9, ' ') + question.substr(0, question.size() - 1);
        const int answer_column = 10 + static_cast<int>(question.size());
        const auto asked = [&](const vt_screen& shown) {
            return shown.line(12).starts_with(row) && shown.cursor_visible() && shown.cursor_row() == 12 &&
                   shown.cursor_column() == answer_column;
        };
        const vt_screen& seen = session.screen();
        ASSERT_TRUE(session.wait_until(asked))
            << "question " << n + 1 << " was not drawn before its answer was awaited; cursor at " << seen.cursor_row()
            << ", " << seen.cursor_column() << "\n"
            << seen.text();
        session.send("P\r");
    }
    ASSERT_TRUE(session.wait_for_text(more_files_question)) << session.screen().text();
    session.send("N\r");
    ASSERT_EQ(session.wait_for_exit(), 0) << session.screen().text();
    const std::string converted = dir.read_file("BIGMENU.PRG");
    for (const std::string& name : called)
        EXPECT_TRUE(converted.find("            do " + name.substr(0, 6) + "00\r\n") != std::string::npos) << name;
}

}  // namespace
}  // namespace korvat::tests
