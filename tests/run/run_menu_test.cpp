// A Menu program through the whole run: the question per called program,
// answered on the screen, and the converted blocks in the file.

#include <filesystem>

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
