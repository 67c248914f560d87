// The prompted line input driven by scripted keys: the editing keys as the
// screen shows them, wrapping and scrolling of a long entry, the item rules
// with "Redo from start", the length limit, Ctrl-C and a script that runs out.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/test_strings.h"

namespace korvat {
namespace {

using namespace korvat::tests;

// row_text returns all 80 columns, so an expected row needs its trailing blanks. They also prove
// that nothing was left over to the right of the text.
std::string padded(std::string_view text) {
    std::string row(text);
    row.resize(screen_columns, ' ');
    return row;
}

// Pieces that begin with 0 are extended keys; the others are typed byte by byte.
void script(scripted_keys& keys, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        // The empty test has to come first: piece[0] of an empty string reads as a zero byte, and
        // the empty piece would be pressed as an extended key.
        if (!piece.empty() && piece[0] == '\0') {
            keys.press(piece);
        } else {
            keys.type(piece);
        }
    }
}

class line_input : public testing::Test {
protected:
    // Writes the prompt at (row, column 1) and takes one answer.
    std::string ask(int row, std::string_view prompt) {
        display.move_cursor(row, 1);
        display.write_text(prompt);
        return terminal.input_answer();
    }

    void expect_cursor(int row, int column) {
        EXPECT_EQ(display.cursor_row(), row);
        EXPECT_EQ(display.cursor_column(), column);
    }

    // terminal is built from the other two members, so display and keys have to be declared, and
    // thereby constructed, before it.
    screen display;
    scripted_keys keys;
    console terminal{display, keys};
};

// One scripted entry and its result. The answer and the shown text are kept apart because blanks
// around the entry and enclosing quotes stay on the screen but are dropped from the answer.
struct editing_case {
    const char* name;
    std::vector<std::string> keys;  // Enter is added
    std::string answer;
    std::string shown;  // the entry as row 10 shows it behind "Name? "
    int bells = 0;
};

// GoogleTest finds this function by the type of its argument and prints the case by name;
// otherwise it would dump the bytes of the struct.
void PrintTo(const editing_case& c, std::ostream* out) { *out << c.name; }

// Two cases traced. "overwrite": after "abcd" the cursor is at 4, two lefts bring it to 2, and X
// replaces the "c", giving "abXd". "left ends insert": X goes in at 3 and makes "abcXd" with the
// cursor at 4; left steps back to 3 and ends insert mode, so Y replaces the X instead of pushing
// it along, giving "abcYd".
const std::vector<editing_case> editing_cases = {
    {"typed", {"abc"}, "abc", "abc"},
    {"overwrite", {"abcd", key_left, key_left, "X"}, "abXd", "abXd"},
    {"insert", {"abcd", key_left, key_left, key_ins, "XY"}, "abXYcd", "abXYcd"},
    {"ins twice is overwrite", {"abc", key_home, key_ins, key_ins, "X"}, "Xbc", "Xbc"},
    {"left ends insert", {"abcd", key_left, key_ins, "X", key_left, "Y"}, "abcYd", "abcYd"},
    {"right ends insert", {"abcd", key_home, key_ins, key_right, "X"}, "aXcd", "aXcd"},
    {"home ends insert", {"abcd", key_left, key_ins, key_home, "X"}, "Xbcd", "Xbcd"},
    {"del keeps insert", {"abcd", key_home, key_ins, key_del, "X"}, "Xbcd", "Xbcd"},
    {"backspace", {"abc", key_backspace}, "ab", "ab"},
    {"delete key 127 as backspace", {"abc", "\x7f", "\x7f"}, "a", "a"},
    {"backspace inside", {"abcd", key_left, key_backspace}, "abd", "abd"},
    {"backspace at the start", {"abc", key_home, key_backspace}, "abc", "abc"},
    {"del", {"abc", key_home, key_del}, "bc", "bc"},
    {"del at the end", {"abc", key_del}, "abc", "abc"},
    {"right at the end adds a blank", {"ab", key_right, "c"}, "ab c", "ab c"},
    {"right at the end, then enter", {"ab", key_right, key_right}, "ab", "ab  "},
    {"left at the start stays", {"ab", key_home, key_left, "X"}, "Xb", "Xb"},
    {"ctrl-left to the previous word", {"one two", key_ctrl_left, "X"}, "one Xwo", "one Xwo"},
    {"ctrl-left over signs", {"one. two", key_ctrl_left, key_ctrl_left, "X"}, "Xne. two", "Xne. two"},
    {"ctrl-left at the start", {"one", key_home, key_ctrl_left, "X"}, "Xne", "Xne"},
    {"ctrl-right to the next word", {"one two six", key_home, key_ctrl_right, "X"}, "one Xwo six", "one Xwo six"},
    {"ctrl-right past the last word",
     {"one two", key_home, key_ctrl_right, key_ctrl_right, "X"},
     "one twoX",
     "one twoX"},
    {"words are letters and digits", {"a1-b2", key_home, key_ctrl_right, "X"}, "a1-X2", "a1-X2"},
    {"home and end", {"abc", key_home, "X", key_end, "Y"}, "XbcY", "XbcY"},
    {"end ends insert", {"ab", key_home, key_ins, key_end, key_left, "X"}, "aX", "aX"},
    {"ctrl-end erases to the end", {"abcdef", key_left, key_left, key_left, key_ctrl_end}, "abc", "abc"},
    {"ctrl-end ends insert", {"abcd", key_left, key_left, key_ins, key_ctrl_end, key_left, "X"}, "aX", "aX"},
    {"esc erases the entry", {"abc", key_esc, "xy"}, "xy", "xy"},
    {"esc ends insert", {"abc", key_ins, key_esc, "xy", key_home, "Z"}, "Zy", "Zy"},
    {"tab to 8 characters", {"ab", key_tab, "c"}, "ab      c", "ab      c"},
    {"tab from 8 to 16", {"abcdefgh", key_tab, "x"}, "abcdefgh        x", "abcdefgh        x"},
    {"tab overwrites", {"abcdefghij", key_home, key_tab}, "ij", "        ij"},
    {"tab inserts", {"ab", key_home, key_ins, key_tab}, "ab", "        ab"},
    {"function keys ignored", {"a", key_f1, extended_key(63), key_f12, "b"}, "ab", "ab"},
    {"other control keys ignored", {"a", "\x01", "\n", "\x1a", "\x10", "b"}, "ab", "ab"},
    {"bell keys",
     {"a", key_up, key_down, key_page_up, key_page_down, key_ctrl_home, extended_key(30), "b"},
     "ab",
     "ab",
     6},
    {"enter with the cursor inside", {"abc", key_home}, "abc", "abc"},
    {"blanks around", {"  abc  "}, "abc", "  abc  "},
    {"quoted", {"\" a, b \""}, " a, b ", "\" a, b \""},
    {"opening quote only", {"\"a, b"}, "a, b", "\"a, b"},
    {"empty", {}, "", ""},
    {"high bytes are characters", {"\x81\xe1"}, "\x81\xe1", "\x81\xe1"},
};

// line_input already derives from testing::Test, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class editing_keys : public line_input, public testing::WithParamInterface<editing_case> {};

TEST_P(editing_keys, answer_and_screen) {
    const editing_case& c = GetParam();
    script(keys, c.keys);
    // Enter is pressed here for every case, so a table row holds only the keys that matter to it.
    keys.press(key_enter);
    EXPECT_EQ(ask(10, "Name"), c.answer);
    EXPECT_EQ(display.row_text(10), padded("Name? " + c.shown));
    // Row 11 must be blank and hold the cursor: Enter ends the line once and leaves nothing of the
    // entry behind.
    EXPECT_EQ(display.row_text(11), padded(""));
    expect_cursor(11, 1);
    EXPECT_EQ(display.bells(), static_cast<std::uint64_t>(c.bells));
    EXPECT_FALSE(display.cursor_visible());
    // No key may be left over. One still waiting would mean that the entry ended before the script
    // did.
    EXPECT_EQ(keys.waiting(), 0u);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so case names with
// blanks or commas have to pass through test_name first.
INSTANTIATE_TEST_SUITE_P(line_input, editing_keys, testing::ValuesIn(editing_cases),
                         [](const auto& param_info) { return test_name(param_info.param.name); });

TEST_F(line_input, question_mark_has_no_fit_test_and_the_entry_wraps) {
    keys.type_line("abc");
    // 78 characters of prompt and the two of "? " fill the row exactly, so the first character of
    // the entry belongs on row 11.
    EXPECT_EQ(ask(10, std::string(78, 'p')), "abc");
    EXPECT_EQ(display.row_text(10), std::string(78, 'p') + "? ");
    EXPECT_EQ(display.row_text(11), padded("abc"));
    expect_cursor(12, 1);
}

TEST_F(line_input, a_long_entry_wraps_past_column_80) {
    // "Name? " takes 6 columns and the 74 letters fill the row up to column 80, so "bcdefg" has to
    // continue at column 1 of row 11.
    const std::string entry = std::string(74, 'a') + "bcdefg";
    keys.type_line(entry);
    EXPECT_EQ(ask(10, "Name"), entry);
    EXPECT_EQ(display.row_text(10), "Name? " + std::string(74, 'a'));
    EXPECT_EQ(display.row_text(11), padded("bcdefg"));
    expect_cursor(12, 1);
}

// 6 + 74 = 80 leaves a wrap pending behind column 80. The line end of Enter must use up that wrap;
// if both moved down, the cursor would end on row 12.
TEST_F(line_input, an_entry_up_to_column_80_leaves_no_blank_row) {
    keys.type_line(std::string(74, 'a'));
    ask(10, "Name");
    expect_cursor(11, 1);
    EXPECT_EQ(display.row_text(11), padded(""));
}

TEST_F(line_input, an_entry_up_to_column_80_of_row_24_scrolls_once) {
    display.move_cursor(5, 1);
    display.write_text("mark");
    keys.type_line(std::string(74, 'a'));
    ask(24, "Name");
    // The mark moves from row 5 to row 4, which is one scroll. A pending wrap and a line end that
    // each scrolled would take it to row 3.
    EXPECT_EQ(display.row_text(4), padded("mark"));
    EXPECT_EQ(display.row_text(23), "Name? " + std::string(74, 'a'));
    EXPECT_EQ(display.row_text(24), padded(""));
    expect_cursor(24, 1);
}

TEST_F(line_input, editing_after_the_entry_scrolled_up) {
    display.move_cursor(5, 1);
    display.write_text("mark");
    // The glyph on row 25 shows that scrolling leaves the bottom row alone.
    display.move_cursor(25, 1);
    display.put_glyph('#');
    // "Q? " leaves 77 columns on row 24, so 23 of the 100 letters wrap and scroll the start of the
    // entry up to row 23. Home must find it there: X has to replace the first letter at its new
    // place, and End has to lead back to the last row before Z is appended.
    script(keys, {std::string(100, 'a'), key_home, "X", key_end, "Z", key_enter});
    EXPECT_EQ(ask(24, "Q"), "X" + std::string(99, 'a') + "Z");
    // Scrolled once while typing, once by the line end after it.
    EXPECT_EQ(display.row_text(3), padded("mark"));
    EXPECT_EQ(display.row_text(22), "Q? X" + std::string(76, 'a'));
    EXPECT_EQ(display.row_text(23), padded(std::string(23, 'a') + "Z"));
    EXPECT_EQ(display.row_text(24), padded(""));
    EXPECT_EQ(display.row_text(25), padded("#"));
    expect_cursor(24, 1);
}

TEST_F(line_input, a_shorter_entry_blanks_what_it_no_longer_covers) {
    // The 90 letters take 74 columns of row 10 and 16 of row 11. Once Home and Ctrl-End have
    // emptied the entry, the second row is no longer part of it and must still be blanked.
    script(keys, {std::string(90, 'a'), key_home, key_ctrl_end, "b", key_enter});
    EXPECT_EQ(ask(10, "Name"), "b");
    EXPECT_EQ(display.row_text(10), padded("Name? b"));
    EXPECT_EQ(display.row_text(11), padded(""));
}

// A comma outside quotes makes two items and text after a closing quote is not allowed, so both
// entries are refused. The repeated question shows a bare "? " without the prompt.
TEST_F(line_input, refused_entries_say_redo_from_start_and_ask_again) {
    keys.type_line("a,b");
    keys.type_line("\"x\" y");
    keys.type_line("ok");
    EXPECT_EQ(ask(10, "Name"), "ok");
    // A refused entry uses three rows: the entry, a blank one and the message. Two refusals fill
    // rows 10 to 15, the accepted entry stands on row 16, and the cursor ends on row 17.
    const char* expected[] = {"Name? a,b", "", "Redo from start", "? \"x\" y", "", "Redo from start", "? ok"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(display.row_text(10 + i), padded(expected[i])) << "row " << 10 + i;
    expect_cursor(17, 1);
}

TEST_F(line_input, at_most_255_characters) {
    // Four keys ring the bell: "b", right and tab at the end of the full entry, then "c" at the
    // start in insert mode. The second Ins returns to overwriting, so "d" replaces the first
    // letter and the length stays at 255.
    script(keys, {std::string(255, 'a'), "b", key_right, key_tab, key_home, key_ins, "c", key_ins, "d", key_enter});
    EXPECT_EQ(ask(10, "Name"), "d" + std::string(254, 'a'));
    EXPECT_EQ(display.bells(), 4u);
    EXPECT_EQ(display.row_text(13), padded(std::string(21, 'a')));  // 6 + 255 = 3 rows and 21
}

TEST_F(line_input, cursor_visible_only_while_waiting_shaped_by_the_mode) {
    // Records the cursor each time the input asks for a key.
    struct watching_keys : scripted_keys {
        explicit watching_keys(const screen& s) : watched(s) {}
        std::string poll_key() override {
            // Visibility is tested first, so a hidden cursor is recorded as 'h' whatever its
            // shape; 'b' is the block and 'u' the underline.
            seen.push_back(!watched.cursor_visible() ? 'h' : watched.shape() == cursor_shape::block ? 'b' : 'u');
            return scripted_keys::poll_key();
        }
        const screen& watched;
        std::string seen;
    };
    watching_keys watching{display};
    // A second console on the fixture's screen, fed by the recording keys; the fixture's own keys
    // and terminal are not used here.
    console watched_console{display, watching};
    script(watching, {"a", key_ins, "b", key_left, key_enter});
    display.move_cursor(10, 1);
    watched_console.input_answer();
    // One letter for each key asked for. "a" and Ins are awaited with the underline, "b" and left
    // with the block, and Enter with the underline again, since left has ended insert mode.
    EXPECT_EQ(watching.seen, "uubbu");
    EXPECT_FALSE(display.cursor_visible());

    // Outside an entry, poll_key must hide a cursor that was left visible. With no key scripted it
    // returns an empty string, while wait_key throws.
    display.show_cursor(cursor_shape::block);
    EXPECT_EQ(watched_console.poll_key(), "");
    EXPECT_FALSE(display.cursor_visible());
}

// A keyboard on which the user presses one key after the break's pause;
// it records the order of discards and pauses.
struct breaking_keys : scripted_keys {
    // The base call comes first so that the key pressed below is not discarded with the others.
    // Pressing it on the second discard puts it after the pause, where the program waits for a
    // key.
    void discard_keys() override {
        scripted_keys::discard_keys();
        log += 'd';
        if (discards() == 2) press("k");
    }
    // Does not sleep: the requested time is only recorded, and zero is returned.
    std::chrono::milliseconds pause(std::chrono::milliseconds duration) override {
        log += 'p';
        paused = duration;
        return {};
    }
    std::string log;
    std::chrono::milliseconds paused{0};
};

TEST_F(line_input, ctrl_c_ends_the_program_after_the_break_dialogue) {
    breaking_keys breaking;
    console breaking_console{display, breaking};
    // Ctrl-C is pressed with the cursor at 1, yet the break text is expected behind the whole
    // entry and not over its "bc". The keys typed ahead are there to be discarded; otherwise one
    // of them would answer "Hit any key".
    script(breaking, {"abc", key_left, key_left, key_ctrl_c, "typed ahead", key_enter});
    display.move_cursor(10, 1);
    display.write_text("Name");
    // Caught by hand instead of with EXPECT_THROW, because the exit status carried by the
    // exception has to be read.
    try {
        breaking_console.input_answer();
        FAIL() << "input_answer returned";
    } catch (const program_break& stop) {
        EXPECT_EQ(stop.exit_status, 0);
    }
    EXPECT_EQ(display.row_text(10), padded("Name? abc*Break*"));
    EXPECT_EQ(display.row_text(11), padded("Hit any key to return to system"));
    EXPECT_EQ(display.row_text(12), padded(""));
    expect_cursor(12, 1);
    // Discard, pause, discard: the second discard also drops keys that arrive during the pause, so
    // that only a later one ends the dialogue.
    EXPECT_EQ(breaking.log, "dpd");
    EXPECT_GE(breaking.paused.count(), 100);
    EXPECT_EQ(breaking.waiting(), 0u);  // the one key was taken
    EXPECT_FALSE(display.cursor_visible());
}

TEST_F(line_input, ctrl_c_break_text_obeys_the_fit_test) {
    breaking_keys breaking;
    console breaking_console{display, breaking};
    // "Name? " and 70 letters take 76 columns, and the 4 that remain are too few for the 7
    // characters of "*Break*". It moves to row 11 as a whole and pushes the closing line to row
    // 12.
    script(breaking, {std::string(70, 'a'), key_home, key_ctrl_c});
    display.move_cursor(10, 1);
    display.write_text("Name");
    EXPECT_THROW(breaking_console.input_answer(), program_break);
    EXPECT_EQ(display.row_text(10), "Name? " + std::string(70, 'a') + "    ");
    EXPECT_EQ(display.row_text(11), padded("*Break*"));
    EXPECT_EQ(display.row_text(12), padded("Hit any key to return to system"));
    expect_cursor(13, 1);
}

TEST_F(line_input, a_script_that_runs_out_fails_instead_of_waiting) {
    // No Enter follows, so the input asks for a fourth key and the script has none to give.
    keys.type("abc");
    EXPECT_THROW(ask(10, "Name"), keys_exhausted);
    // The cursor has to be hidden on the way out through the exception too, not only after a
    // finished entry.
    EXPECT_FALSE(display.cursor_visible());
    EXPECT_THROW(terminal.wait_key(), keys_exhausted);
}

}  // namespace
}  // namespace korvat
