// Whole runs of the converter: the dialogue, its texts and positions, and
// the files each run leaves behind.

#include "tests/support/run_fixture.h"

namespace korvat::tests {
namespace {

// Plays whole dialogues from a key script and compares the screens and the files left behind. A
// test writes its programs, queues the answers in the order the questions come, and calls run()
// last. Later output overwrites earlier screens, so a question is looked up among the snapshots by
// what stood on it when a key was taken, while display holds the final screen. This text suits
// tests where only the dialogue or the file names matter.
const std::string plain = crlf({"* a line no rule changes", "? 'hello'"});

TEST_F(run_test, converts_two_files_asking_the_type_for_the_first_only) {
    dir.write_file("ORDERS.PRG", crlf({"PROCEDURE ORDERS", "   do addrec"}));
    dir.write_file("ORDINQ.PRG", crlf({"PROCEDURE ORDINQ", "   do addrec"}));
    keys.type_line("ORDERS");
    keys.type("u");
    keys.type_line("y");
    // No type letter follows this name, because the u given for ORDERS holds for the rest of the
    // run.
    keys.type_line("ORDINQ");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    // The type question, with the name's echo in capitals over the answer.
    const screen& asked = at_key(first_key_showing(12, 25, "Please enter the program type"));
    // The question takes columns 12 to 57 and the typed answer began with its question mark at 58.
    // The ten characters of ORDERS.PRG cover 58 to 67 and so hide both the mark and the answer.
    EXPECT_TRUE(shows_at(asked, 10, 12, "Please enter then name of your dBase program: ORDERS.PRG")) << dump(asked);
    EXPECT_EQ(text_at(asked, 12, 25), "Please enter the program type as follows:");
    EXPECT_EQ(text_at(asked, 14, 25), "M - Menu program");
    EXPECT_EQ(text_at(asked, 15, 25), "I - Inquiry program");
    EXPECT_EQ(text_at(asked, 16, 25), "R - Report program");
    EXPECT_EQ(text_at(asked, 17, 25), "U - Update program");

    // The second name is asked below the more-files question, which stays.
    const screen& second = at_key(first_key_where([](const screen& shot) {
        // Finds the first key taken after the O of ORDINQ was echoed at column 60, while the
        // earlier question was still on row 12.
        return shows_at(shot, 10, 58, "? O") && shows_at(shot, 12, 10, "Are there any more");
    }));
    EXPECT_TRUE(shows_at(second, 12, 10, "Are there any more PRG files to convert (Y/N)?: ? y")) << dump(second);

    EXPECT_EQ(dir.read_file("ORDERS.PRG"), crlf({"PROCEDURE ORDERS00", "   do ORDERS1"}));
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), crlf({"PROCEDURE ORDERS", "   do addrec"}));
    // Converted as an Update program too: addrec is Update entry 1.
    EXPECT_EQ(dir.read_file("ORDINQ.PRG"), crlf({"PROCEDURE ORDINQ00", "   do ORDINQ1"}));
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\nORDINQ.BAK\nORDINQ.PRG\n");

    EXPECT_EQ(text_at(display, 12, 10), "Conversion of Genifer programs to Clipper format is complete.");
    EXPECT_EQ(display.cursor_row(), 13);
    EXPECT_EQ(display.cursor_column(), 1);
    for (int row = 1; row <= 24; ++row) {
        if (row == 12) continue;
        EXPECT_EQ(text_at(display, row), "") << "row " << row;
    }
}

// A long conversion runs without waiting for a key; what the program wrote
// before it must reach the terminal first.
TEST_F(run_test, screen_is_drawn_before_each_file_is_converted) {
    dir.write_file("ORDERS.PRG", plain);
    dir.write_file("ORDINQ.PRG", plain);
    keys.type_line("ORDERS");
    keys.type("u");
    keys.type_line("y");
    keys.type_line("ORDINQ");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    // One refresh is due for each converted file. Stopping here on another count keeps the two
    // lookups below in range.
    ASSERT_EQ(keys.refreshed().size(), 2u);
    const screen& first = keys.refreshed()[0];
    EXPECT_EQ(text_at(first, 15, 24), "<< Now converting: ORDERS.PRG>>") << dump(first);
    const screen& second = keys.refreshed()[1];
    EXPECT_TRUE(shows_at(second, 10, 12, "Please enter then name of your dBase program: ORDINQ.PRG")) << dump(second);
}

TEST_F(run_test, reports_a_missing_program_and_asks_again) {
    dir.write_file("ORDERS.PRG", plain);
    keys.type_line("NoSuchProgram");  // 13 characters: the report names the first eight
    keys.type_line("nosuch");
    keys.type("x");  // the key that ends the report
    // Lower case finds ORDERS.PRG, and the capital answers U and N count like small ones.
    keys.type_line("orders");
    keys.type("U");
    keys.type_line("N");

    EXPECT_EQ(run(), 0);

    // Too long a name cannot be opened and gets no report.
    std::size_t report = first_key_showing(14, 30, "Hit any key to try again.");
    // The refused name left NOSUCHPROGRAM.PRG in columns 58 to 74. NOSUCH.PRG covers the first ten
    // of them, and RAM.PRG remains behind it.
    const screen& shown = at_key(report);
    EXPECT_EQ(text_at(shown, 13, 25), "Program file nosuch does not exist");
    // The echo covers only as much of the longer name before it as it needs.
    EXPECT_EQ(text_at(shown, 10, 58), "NOSUCH.PRGRAM.PRG");
    const screen& after = at_key(report + 1);
    EXPECT_EQ(text_at(after, 13), "");
    EXPECT_EQ(text_at(after, 14), "");
    // After a report the answer is blanked only up to column 72, so the last two letters of the
    // 17-character echo stay at 73 and 74.
    EXPECT_EQ(text_at(after, 10, 12), "Please enter then name of your dBase program: ?              RG");
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), plain);
}

TEST_F(run_test, refused_names_and_empty_answers_ask_again_without_a_report) {
    dir.write_file("ORDERS.PRG", plain);
    // In turn: nine characters, a dot, an empty answer, a refused character and a drive letter.
    // None of them ends the name question, so the valid name typed next is still an answer to it.
    for (const char* name : {"ORDERSXYZ", "OR.D", "", "a<b", "A:ORDERS"}) keys.type_line(name);
    type_one_conversion(keys, "orders", "r");

    EXPECT_EQ(run(), 0);

    // A report would be gone after one key, so every snapshot is searched and not just the last
    // screen.
    for (const screen& shot : keys.snapshots()) EXPECT_FALSE(shows_at(shot, 14, 30, "Hit any key")) << dump(shot);
    EXPECT_TRUE(dir.exists("ORDERS.BAK"));
}

TEST_F(run_test, type_question_is_drawn_again_after_any_other_key) {
    dir.write_file("ORDERS.PRG", plain);
    keys.type_line("orders");
    keys.type("x");
    keys.press(key_f1);
    keys.type("i");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    std::size_t first = first_key_showing(12, 25, "Please enter the program type");
    // The key x was taken at first, so the next two snapshots show the redraws after x and after
    // F1. On row 15 the progress line runs from column 24 to 54 and the Inquiry choice covers 25
    // to 43, which leaves one character before it and eleven behind.
    for (std::size_t again : {first + 1, first + 2}) {
        const screen& redrawn = at_key(again);
        EXPECT_EQ(text_at(redrawn, 12, 25), "Please enter the program type as follows:");
        // The progress line's ends that the redrawn question does not cover stay.
        EXPECT_EQ(text_at(redrawn, 15, 24), "<I - Inquiry programRDERS.PRG>>") << dump(redrawn);
        EXPECT_EQ(text_at(redrawn, 20), "");
    }
    EXPECT_TRUE(dir.exists("ORDERS.BAK"));
}

TEST_F(run_test, more_files_answer_is_compared_whole_after_trimming) {
    dir.write_file("ORDERS.PRG", plain);
    dir.write_file("SECOND.PRG", plain);
    keys.type_line("orders");
    keys.type("u");
    // The first three are not a plain y or n and only bring the question back; the last is y once
    // its blanks are trimmed.
    for (const char* answer : {"yes", "Y2", "", " y "}) keys.type_line(answer);
    keys.type_line("second");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    // Asked anew on a cleared area for each answer, the accepted ones included.
    std::size_t questions = 0;
    // Only the snapshot at the first key of an answer matches. The blank typed before y would not
    // show in the row's text, but it moves the cursor from column 60 to 61, so that answer is not
    // counted twice.
    for (const screen& shot : keys.snapshots())
        if (text_at(shot, 12, 10) == "Are there any more PRG files to convert (Y/N)?: ?" &&
            shot.cursor_column() == 60 && text_at(shot, 13) == "")
            ++questions;
    // Four answers after the first file and one after the second.
    EXPECT_EQ(questions, 5u);
    EXPECT_TRUE(dir.exists("SECOND.BAK"));
}

// No bytes mean no lines, so no line end is added, yet the backup is still made.
TEST_F(run_test, an_empty_program_converts_to_an_empty_file) {
    dir.write_file("EMPTY.PRG", "");
    type_one_conversion(keys, "empty", "u");

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dir.read_file("EMPTY.PRG"), "");
    EXPECT_EQ(dir.read_file("EMPTY.BAK"), "");
    EXPECT_EQ(dir.listing(), "EMPTY.BAK\nEMPTY.PRG\n");
}

TEST_F(run_test, lower_case_file_keeps_its_name_beside_a_capital_backup) {
    dir.write_file("orders.prg", plain);
    type_one_conversion(keys, "Orders", "u");

    EXPECT_EQ(run(), 0);
    // The name is matched without regard to case, and the converted text goes back under the
    // spelling found on disk. Only the backup's name is made in capitals.
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\norders.prg\n");
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), plain);
}

TEST_F(run_test, second_conversion_replaces_the_first_backup) {
    dir.write_file("ORDERS.PRG", crlf({"   set filter to &filt_str"}));
    keys.type_line("orders");
    keys.type("u");
    keys.type_line("y");
    keys.type_line("orders");
    keys.type_line("n");
    EXPECT_EQ(run(), 0);
    const std::string once = crlf(
        {"      set filter to", "      if '' <> trim(filt_str)", "        set filter to &filt_str", "      endif"});
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), once);
    // Converting twice is not harmless: the guarded line inside the if matches the rule again and
    // grows into four lines, while the other three stay, giving seven. The backup now holds the
    // once converted text and the first original is gone.
    EXPECT_EQ(dir.read_file("ORDERS.PRG"),
              crlf({"      set filter to", "      if '' <> trim(filt_str)", "      set filter to",
                    "      if '' <> trim(filt_str)", "        set filter to &filt_str", "      endif", "      endif"}));
}

TEST_F(run_test, ctrl_c_at_a_question_ends_the_run_with_status_zero) {
    dir.write_file("ORDERS.PRG", plain);
    keys.type("ord");
    keys.press(key_ctrl_c);
    keys.type("u");  // typed ahead: thrown away
    // This key becomes available only after the break, so it survives the discarding of
    // typed-ahead keys and answers the final prompt.
    keys.type_after_break("x");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(keys.waiting(), 0u);
    EXPECT_EQ(text_at(display, 10, 12), "Please enter then name of your dBase program: ? ord*Break*");
    EXPECT_EQ(text_at(display, 11), "Hit any key to return to system");
    EXPECT_EQ(dir.listing(), "ORDERS.PRG\n");
}

TEST_F(run_test, name_of_eight_characters_is_the_whole_stem) {
    dir.write_file("CUSTOMER.PRG", crlf({"PROCEDURE CUSTOMER", "   do zoom"}));
    type_one_conversion(keys, "CUSTOMER", "u");

    EXPECT_EQ(run(), 0);

    // The number goes behind all eight letters, even though the new procedure name then has ten.
    EXPECT_EQ(dir.read_file("CUSTOMER.PRG"), crlf({"PROCEDURE CUSTOMER00", "   do CUSTOMER35"}));
}

TEST_F(run_test, earlier_release_cuts_the_typed_name_to_six) {
    dir.write_file("ORDERS.PRG", crlf({"PROCEDURE ORDERS", "   do add"}));
    type_one_conversion(keys, "ORDERSUM", "u");

    EXPECT_EQ(run(korvat1_profile), 0);

    std::size_t typed = first_key_showing(12, 25, "Please enter the program type");
    // ORDERSUM behind its question mark filled columns 58 to 67, exactly the width of ORDERS.PRG,
    // so nothing of the longer name shows.
    EXPECT_EQ(text_at(at_key(typed), 10, 58), "ORDERS.PRG");
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), crlf({"PROCEDURE ORDERS00", "   do ORDERS27"}));
}

TEST_F(run_test, earlier_release_reports_the_cut_name_when_missing) {
    keys.type_line("ORDERSX");
    keys.type("x");
    // The name question would come back without end as no program exists here, so a break has to
    // finish the run.
    keys.press(key_ctrl_c);
    keys.type_after_break("x");
    EXPECT_EQ(run(korvat1_profile), 0);
    std::size_t report = first_key_showing(14, 30, "Hit any key to try again.");
    EXPECT_EQ(text_at(at_key(report), 13, 25), "Program file ORDERS does not exist");
}

}  // namespace
}  // namespace korvat::tests
