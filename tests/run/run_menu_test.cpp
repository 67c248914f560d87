// A Menu program through the whole run: the question per called program,
// answered on the screen, and the converted blocks in the file.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_fixture.h"

namespace korvat::tests {
namespace {

TEST_F(run_test, menu_program_asks_about_each_called_program) {
    dir.write_file(
        "MAINMENU.PRG",
        crlf({"do case", "   case choice = 1", "      if file('CUSTINQ.PRG')", "         set procedure to CUSTINQ",
              "         do CUSTINQ", "      else", "         wait 'CUSTINQ not found'", "         clear", "      endif",
              "   case choice = 2", "      if file('SUBMENU.PRG')", "         set procedure to SUBMENU",
              "         do SUBMENU", "      else", "         wait 'SUBMENU not found'", "         clear", "      endif",
              "endcase"}));
    keys.type_line("mainmenu");
    keys.type("m");
    keys.type_line("Proc");  // refused: asked again without the question
    keys.type_line("p");
    keys.type_line("M");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(dir.read_file("MAINMENU.PRG"),
              crlf({"do case", "   case choice = 1", "         set procedure to CUSTINQ", "         do CUSTIN00",
                    "   case choice = 2", "         do SUBMENU", "endcase"}));

    const screen& asked = at_key(first_key_showing(12, 10, "Is CUSTIN a (M)enu program or a (P)rocedure? "));
    EXPECT_EQ(text_at(asked, 12, 10), "Is CUSTIN a (M)enu program or a (P)rocedure?") << dump(asked);
    EXPECT_EQ(text_at(asked, 15), "") << "the progress line went with the cleared area";
    const screen& again = at_key(first_key_showing(13, 1, "? p"));
    EXPECT_EQ(text_at(again, 12, 10), "Is CUSTIN a (M)enu program or a (P)rocedure? Proc");
    EXPECT_EQ(text_at(again, 13), "? p");
    const screen& second = at_key(first_key_showing(12, 10, "Is SUBMEN a (M)enu program or a (P)rocedure? "));
    EXPECT_EQ(text_at(second, 13), "");
}

// Lines joined with CR LF, each ended by it.
std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

// Every answer typed ahead for a menu of many calls: the screen model shows
// each question when its answer is taken, and the run has the screen drawn
// once, before the line loop, not once a question.
TEST_F(run_test, menu_answered_ahead_shows_each_question_and_is_drawn_once) {
    constexpr int calls = 300;
    std::vector<std::string> program = {"do case"};
    std::vector<std::string> converted = {"do case"};
    keys.type_line("bigmenu");
    keys.type("m");
    for (int n = 0; n < calls; ++n) {
        const std::string name = "C" + std::to_string(10000 + n);
        program.insert(program.end(), {"   case choice = " + std::to_string(n + 1), "      if file('" + name + ".PRG')",
                                       "         set procedure to " + name, "         do " + name, "      else",
                                       "         wait '" + name + " not found'", "         clear", "      endif"});
        const bool procedure = n % 3 != 0;
        keys.type_line(procedure ? "p" : "M");
        converted.push_back("   case choice = " + std::to_string(n + 1));
        if (procedure) converted.push_back("         set procedure to " + name);
        converted.push_back("         do " + name + (procedure ? "00" : ""));
    }
    program.emplace_back("endcase");
    converted.emplace_back("endcase");
    dir.write_file("BIGMENU.PRG", crlf_lines(program));
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(dir.read_file("BIGMENU.PRG"), crlf_lines(converted));
    std::size_t last_answer = 0;
    for (int n = 0; n < calls; ++n) {
        const std::string question = "Is C" + std::to_string(10000 + n) + " a (M)enu program or a (P)rocedure? ";
        const std::size_t answer = first_key_showing(12, 10, question);
        EXPECT_GT(answer, last_answer) << question;
        last_answer = answer;
    }
    ASSERT_EQ(keys.refreshed().size(), 1u);
    EXPECT_EQ(text_at(keys.refreshed()[0], 15, 24), "<< Now converting: BIGMENU.PRG>>");
}

// The program file deleted by another program while the run waits at a
// question: the commit finds it gone and says so, and the converted text
// stays in the work file, named as such.
TEST_F(run_test, menu_program_deleted_at_a_question_is_reported_with_the_converted_text) {
    dir.write_file("MAINMENU.PRG",
                   crlf({"do case", "   case choice = 1", "      if file('CUSTINQ.PRG')",
                         "         set procedure to CUSTINQ", "         do CUSTINQ", "      else",
                         "         wait 'CUSTINQ not found'", "         clear", "      endif", "endcase"}));
    keys.type_line("mainmenu");
    keys.type("m");
    keys.act([&] { std::filesystem::remove(dir / "MAINMENU.PRG"); });
    keys.type_line("p");
    keys.press(key_enter);  // ends the report
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    const std::size_t answer = first_key_showing(12, 10, "Is CUSTIN a (M)enu program or a (P)rocedure? ");
    EXPECT_EQ(file("MAINMENU.PRG"), missing) << "deleted before the answer was taken: " << answer;
    EXPECT_EQ(file("MAINMENU.$$$"), crlf({"do case", "   case choice = 1", "         set procedure to CUSTINQ",
                                          "         do CUSTIN00", "endcase"}));
    const screen& shown = at_key(key_after_type_key() + 2);  // the answer and its Enter came first
    EXPECT_EQ(text_at(shown, 12, 22), "Conversion of MAINMENU.PRG failed: File changed") << dump(shown);
    EXPECT_EQ(text_at(shown, 13, 22), "Another program replaced or removed MAINMENU.PRG.");
    EXPECT_EQ(text_at(shown, 14, 22), "The converted text is in MAINMENU.$$$.");
    EXPECT_EQ(dir.listing(), "MAINMENU.$$$\n");
}

}  // namespace
}  // namespace korvat::tests
