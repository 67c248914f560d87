// Two korvat processes, each in a pseudo-terminal of its own, started in one
// folder on the same program. The first one to open the program holds it
// until its commit is done; the second is refused and asked for a name
// again, and touches none of the program's files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = KORVAT_SOURCE_DIR;
const std::vector<std::string> korvat = {(fs::path(KORVAT_BIN_DIR) / "korvat").string()};

// A run that has typed a name and waits at the name question again: the
// new "? " stands over the start of the echo of the program file's name.
bool asked_again(pty_session& run, std::string_view program_file) {
    const std::string again = std::string(name_question) + " " + std::string(program_file.substr(2));
    return run.wait_until([&](const vt_screen& s) {
        return s.line(10).find(again) != std::string::npos && s.cursor_row() == 10 && s.cursor_column() == 60 &&
               s.text().find("M - Menu program") == std::string::npos;
    });
}

void type_name(pty_session& run, std::string_view name) {
    ASSERT_TRUE(run.wait_for_text(name_question)) << run.screen().text();
    run.send(std::string(name) + "\r");
}

// Ctrl-C at the name question ends the run, with status 0. Keys typed
// during the short pause after the break are thrown away: type until one
// is taken.
void break_off(pty_session& run) {
    run.send("\x03");
    ASSERT_TRUE(run.wait_for_text("Hit any key to return to system")) << run.screen().text();
    std::optional<int> status;
    for (int tries = 0; tries < 50 && !status; ++tries) {
        run.send("x");
        status = run.wait_for_exit(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(status, 0);
}

void answer_no_more(pty_session& run) {
    ASSERT_TRUE(run.wait_for_text(more_files_question)) << run.screen().text();
    run.send("n\r");
    EXPECT_EQ(run.wait_for_exit(), 0);
}

// The first run waits at a Menu question, with its work file open, while
// the second names the same program and is then broken off.
TEST(two_runs, the_second_leaves_a_menu_being_converted_alone) {
    temp_dir dir;
    const std::string original = file_text(source_dir / "examples/sample/ORDMENU.PRG");
    dir.write_file("ORDMENU.PRG", original);
    pty_session first(korvat, dir.path(), "xterm-256color");
    pty_session second(korvat, dir.path(), "xterm-256color");

    type_name(first, "ORDMENU");
    ASSERT_TRUE(first.wait_for_text("M - Menu program")) << first.screen().text();
    first.send("m");
    ASSERT_TRUE(first.wait_for_text("Is ORDERS a (M)enu program or a (P)rocedure?")) << first.screen().text();
    ASSERT_TRUE(dir.exists("ORDMENU.$$$"));

    type_name(second, "ORDMENU");
    EXPECT_TRUE(asked_again(second, "ORDMENU.PRG")) << second.screen().text();
    EXPECT_EQ(dir.listing(), "ORDMENU.$$$\nORDMENU.PRG\n");
    break_off(second);

    first.send("P\r");
    ASSERT_TRUE(first.wait_for_text("Is ORDINQ a (M)enu program or a (P)rocedure?")) << first.screen().text();
    first.send("P\r");
    ASSERT_TRUE(first.wait_for_text("Is REPMEN a (M)enu program or a (P)rocedure?")) << first.screen().text();
    first.send("M\r");
    answer_no_more(first);
    EXPECT_EQ(dir.listing(), "ORDMENU.BAK\nORDMENU.PRG\n");
    EXPECT_EQ(dir.read_file("ORDMENU.BAK"), original);
    EXPECT_EQ(dir.read_file("ORDMENU.PRG"), file_text(source_dir / "tests/e2e/expected/ORDMENU.PRG"));
}

// Both runs have named the program before either converts it: the second
// could not open it, so the first one's commit is the only one.
TEST(two_runs, the_second_cannot_convert_a_program_the_first_has_opened) {
    temp_dir dir;
    const std::string original = file_text(source_dir / "examples/sample/ORDERS.PRG");
    dir.write_file("ORDERS.PRG", original);
    pty_session first(korvat, dir.path(), "xterm-256color");
    pty_session second(korvat, dir.path(), "xterm-256color");

    type_name(first, "ORDERS");
    ASSERT_TRUE(first.wait_for_text("U - Update program")) << first.screen().text();
    type_name(second, "ORDERS");
    EXPECT_TRUE(asked_again(second, "ORDERS.PRG")) << second.screen().text();

    first.send("u");
    answer_no_more(first);
    const std::string converted = file_text(source_dir / "tests/e2e/expected/ORDERS.PRG");
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), original);
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), converted);

    break_off(second);
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), original);
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), converted);
}

}  // namespace
}  // namespace korvat::tests
