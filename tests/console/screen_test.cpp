// The output rules of the screen model: fit test, pending wrap, line ends,
// scrolling of rows 1 to 24, the control bytes and the two clearings.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "tests/support/test_strings.h"

namespace korvat {
namespace {

// A place on the screen, counted from 1. Column 81 stands for a pending wrap: column 80 has been
// written and the cursor has not yet gone to the next row.
struct position {
    int row;
    int column;
};

// A run of cells expected from this place on; the length of the text decides how many are
// compared.
struct cell_text {
    int row;
    int column;
    std::string text;
};

// Every cell of rows 1 to 25 shows '.', so blanks written are visible.
void fill_with_dots(screen& display) {
    for (int row = 1; row <= screen_rows; ++row) {
        display.move_cursor(row, 1);
        for (int column = 1; column <= screen_columns; ++column) display.put_glyph('.');
    }
}

void place_cursor(screen& display, position at) {
    // move_cursor cannot reach column 81 because it stops at 80, so a pending wrap needs its own
    // call.
    if (at.column > screen_columns) {
        display.move_to_pending_wrap(at.row);
    } else {
        display.move_cursor(at.row, at.column);
    }
}

std::string text_at(const screen& display, int row, int column, std::size_t length) {
    // Columns count from 1 and string positions from 0.
    return display.row_text(row).substr(static_cast<std::size_t>(column - 1), length);
}

void expect_cursor(const screen& display, position expected) {
    EXPECT_EQ(display.cursor_row(), expected.row);
    EXPECT_EQ(display.cursor_column(), expected.column);
}

struct output_case {
    const char* name;
    position start;
    // Kept as separate texts because the fit test belongs to one call of write_text: "x" and "y"
    // in two calls from column 79 are tested one by one.
    std::vector<std::string> texts;  // written one after the other with write_text
    position cursor;
    std::vector<cell_text> cells;
};

void PrintTo(const output_case& c, std::ostream* out) { *out << c.name; }

const std::string digits_10 = "0123456789";
// Longer than a full row, so it cannot fit wherever it starts and has to be broken at column 80.
const std::string letters_85 = std::string(80, 'a') + "bcdef";

// The fit test compares the last column needed with 80. Ten digits from column 71 end at 80 and
// stay; from 72 they would end at 81, so the whole text moves to row 6 and nine dots remain
// behind. In the last case the carriage return leads to (6, 1), byte 28 steps over column 3 and
// leaves its dot, "e" lands in column 4, and byte 11 goes home for the "f". Its literal is split
// because "e" and "f" are hex digits and would be read into the escapes before them.
const std::vector<output_case> output_cases = {
    {"fits in the row", {5, 10}, {"abc"}, {5, 13}, {{5, 9, ".abc."}}},
    {"fills the row to column 80: wrap pending",
     {5, 71},
     {digits_10},
     {5, 81},
     {{5, 70, "." + digits_10}, {6, 1, "."}}},
    {"does not fit: starts on the next row as a whole",
     {5, 72},
     {digits_10},
     {6, 11},
     {{5, 72, "........."}, {6, 1, digits_10 + "."}}},
    {"fit test is made once per text, not per character", {5, 79}, {"x", "y"}, {5, 81}, {{5, 79, "xy"}, {6, 1, "."}}},
    {"a character after a pending wrap goes to the next row",
     {5, 80},
     {"x", "y"},
     {6, 2},
     {{5, 80, "x"}, {6, 1, "y."}}},
    {"longer than 80 from column 1 wraps at column 80",
     {5, 1},
     {letters_85},
     {6, 6},
     {{5, 1, std::string(80, 'a')}, {6, 1, "bcdef."}}},
    {"longer than 80 from mid-row: line end first, then wraps",
     {5, 50},
     {letters_85},
     {7, 6},
     {{5, 49, "."}, {5, 50, std::string(31, '.')}, {6, 1, std::string(80, 'a')}, {7, 1, "bcdef."}}},
    {"empty text writes nothing, not even the line end of a pending wrap", {5, 81}, {""}, {5, 81}, {{6, 1, "."}}},
    {"text at column 1 of a row needs no line end", {5, 1}, {digits_10}, {5, 11}, {{5, 1, digits_10}}},
    {"wraps at the end of every row it fills",
     {5, 1},
     {std::string(80, 'a') + std::string(80, 'b') + "cd"},
     {7, 3},
     {{5, 1, std::string(80, 'a')}, {6, 1, std::string(80, 'b')}, {7, 1, "cd."}}},
    {"glyphs on both sides of acting bytes",
     {5, 1},
     {"ab\rcd\x1c"
      "e\x0b"
      "f"},
     {1, 2},
     {{1, 1, "f."}, {5, 1, "ab."}, {6, 1, "cd.e."}}},
};

class output_rules : public testing::TestWithParam<output_case> {};

// The neighbouring dots are compared along with the text, so a write that strays by one cell fails
// the case.
TEST_P(output_rules, write_text) {
    const output_case& c = GetParam();
    screen display;
    fill_with_dots(display);
    place_cursor(display, c.start);
    // One screen for all the texts of a case: each starts where the one before left the cursor,
    // pending wrap included.
    for (const std::string& text : c.texts) display.write_text(text);
    expect_cursor(display, c.cursor);
    for (const cell_text& cell : c.cells) {
        SCOPED_TRACE(testing::Message() << "row " << cell.row << " column " << cell.column);
        EXPECT_EQ(text_at(display, cell.row, cell.column, cell.text.size()), cell.text);
    }
}

INSTANTIATE_TEST_SUITE_P(screen, output_rules, testing::ValuesIn(output_cases),
                         [](const auto& param_info) { return tests::test_name(param_info.param.name); });

TEST(screen_line_end, after_a_full_row_leaves_no_blank_row) {
    screen display;
    // The 80 letters leave a wrap pending, and the line end of write_line has to use it up.
    // Otherwise row 2 would stay empty and "b" would land on row 3.
    display.write_line(std::string(80, 'a'));
    expect_cursor(display, {2, 1});
    display.write_line("b");
    EXPECT_EQ(display.row_text(2).substr(0, 2), "b ");
    expect_cursor(display, {3, 1});
}

// Row r holds the letter 'A' + r - 1, so every move of a row shows.
void fill_with_row_letters(screen& display) {
    for (int row = 1; row <= screen_rows; ++row) {
        display.move_cursor(row, 1);
        for (int column = 1; column <= screen_columns; ++column)
            display.put_glyph(static_cast<unsigned char>('A' + row - 1));
    }
}

void expect_scrolled_once(const screen& display) {
    for (int row = 1; row <= 23; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        // Row r must now show the letter that stood on row r + 1, which is 'A' + r: row 1 shows
        // "B" and row 23 shows "X".
        EXPECT_EQ(display.row_text(row), std::string(80, static_cast<char>('A' + row)));
    }
    EXPECT_EQ(display.row_text(24), std::string(80, ' '));
    // 'Y' is the letter row 25 was filled with, so the bottom row has neither moved nor been
    // blanked.
    EXPECT_EQ(display.row_text(25), std::string(80, 'Y'));
    expect_cursor(display, {24, 1});
}

TEST(screen_scrolling, line_end_on_row_24_or_25_scrolls_rows_1_to_24_only) {
    // A line end on row 25 has no row below it either. It scrolls the same 24 rows and puts the
    // cursor on row 24, not back on row 25.
    for (int row : {24, 25}) {
        SCOPED_TRACE(testing::Message() << "line end on row " << row);
        screen display;
        fill_with_row_letters(display);
        display.move_cursor(row, 5);
        display.line_end();
        expect_scrolled_once(display);
    }
}

TEST(screen_scrolling, wrapping_past_row_24_scrolls_and_the_text_goes_on_row_24) {
    screen display;
    fill_with_row_letters(display);
    display.move_cursor(24, 79);
    // From column 79 the text would end at column 81.
    display.write_text("xyz");  // does not fit: line end, scroll, then row 24
    // The old row 24 now stands on row 23. Its last columns still show X, so no part of the text
    // was written before the line end.
    EXPECT_EQ(display.row_text(23).substr(76), "XXXX");
    EXPECT_EQ(display.row_text(24).substr(0, 4), "xyz ");
    EXPECT_EQ(display.row_text(25), std::string(80, 'Y'));
    expect_cursor(display, {24, 4});
}

// One control byte written at a starting place. The cells show what it did to the dots around it,
// and the bell count is zero unless a case says otherwise.
struct control_case {
    const char* name;
    position start;
    unsigned char byte;
    position cursor;
    std::vector<cell_text> cells;
    int bells = 0;
};

void PrintTo(const control_case& c, std::ostream* out) { *out << c.name << " (byte " << int{c.byte} << ")"; }

// Tab stops stand at columns 1, 9, 17 and so on, and a tab writes blanks over the cells it passes:
// from 12 it blanks 5 cells and ends at 17. From column 73 or beyond it fills the row and leaves a
// wrap pending. The four bytes from 28 to 31 move the cursor without touching a cell; left and
// right continue on the neighbouring row, and at the edges of rows 1 to 24 the cursor stays where
// it is instead of scrolling.
const std::vector<control_case> control_cases = {
    {"bell", {5, 10}, 7, {5, 10}, {{5, 10, "."}}, 1},
    {"tab from column 1 to 9", {5, 1}, 9, {5, 9}, {{5, 1, "        ."}}},
    {"tab from a stop goes to the next", {5, 9}, 9, {5, 17}, {{5, 8, ".        ."}}},
    {"tab from column 12", {5, 12}, 9, {5, 17}, {{5, 11, ".     ."}}},
    {"tab from column 73 to the end of the row", {5, 73}, 9, {5, 81}, {{5, 72, ".        "}, {6, 1, "."}}},
    {"tab from column 80: one blank", {5, 80}, 9, {5, 81}, {{5, 79, ". "}}},
    {"line feed", {5, 10}, 10, {6, 1}, {{5, 10, "."}}},
    {"carriage return", {5, 10}, 13, {6, 1}, {{5, 10, "."}}},
    {"home", {5, 10}, 11, {1, 1}, {{5, 10, "."}}},
    {"right", {5, 10}, 28, {5, 11}, {{5, 10, "."}}},
    {"right from column 80", {5, 80}, 28, {6, 1}, {{5, 80, "."}}},
    {"right from column 80 of row 24 stays", {24, 80}, 28, {24, 80}, {{24, 80, "."}}},
    {"left", {5, 10}, 29, {5, 9}, {{5, 10, "."}}},
    {"left from column 1", {5, 1}, 29, {4, 80}, {{5, 1, "."}}},
    {"left from (1, 1) stays", {1, 1}, 29, {1, 1}, {{1, 1, "."}}},
    {"up", {5, 10}, 30, {4, 10}, {{5, 10, "."}}},
    {"up from row 1 stays", {1, 10}, 30, {1, 10}, {}},
    {"down", {5, 10}, 31, {6, 10}, {{5, 10, "."}}},
    {"down from row 24 stays, no scrolling", {24, 10}, 31, {24, 10}, {{1, 1, "."}}},
};

class control_bytes : public testing::TestWithParam<control_case> {};

TEST_P(control_bytes, act_instead_of_showing) {
    const control_case& c = GetParam();
    screen display;
    fill_with_dots(display);
    place_cursor(display, c.start);
    // Sent through write_text because put_glyph would store the byte as a visible cell.
    display.write_text(std::string(1, static_cast<char>(c.byte)));
    expect_cursor(display, c.cursor);
    for (const cell_text& cell : c.cells) {
        SCOPED_TRACE(testing::Message() << "row " << cell.row << " column " << cell.column);
        EXPECT_EQ(text_at(display, cell.row, cell.column, cell.text.size()), cell.text);
    }
    EXPECT_EQ(display.bells(), static_cast<std::uint64_t>(c.bells));
}

// The number in the test name is the place in the table and not the value of the byte; PrintTo
// adds the case name and the byte to the output.
INSTANTIATE_TEST_SUITE_P(screen, control_bytes, testing::ValuesIn(control_cases),
                         [](const auto& param_info) { return "byte_" + std::to_string(param_info.index); });

TEST(screen_control_bytes, form_feed_clears_rows_1_to_24) {
    screen display;
    fill_with_dots(display);
    display.move_cursor(10, 10);
    display.write_text("\f");
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(display.row_text(row), std::string(80, ' ')) << row;
    // Row 25 keeps its dots: a form feed clears the same rows as clear_screen and also sends the
    // cursor home.
    EXPECT_EQ(display.row_text(25), std::string(80, '.'));
    expect_cursor(display, {1, 1});
}

TEST(screen_control_bytes, the_other_control_bytes_show_their_glyphs) {
    std::string shown;
    for (int byte = 0; byte < 32; ++byte) {
        // Leaves out the bytes that act: 7, 9 to 13 and 28 to 31. The other 22 have glyphs, byte 0
        // and byte 8 among them, and with the three added below the text is 25 long, so the cursor
        // ends in column 26.
        if (byte == 7 || (byte >= 9 && byte <= 13) || byte >= 28) continue;
        shown.push_back(static_cast<char>(byte));
    }
    shown += "\x7f\xb3\xff";
    screen display;
    display.move_cursor(5, 1);
    display.write_text(shown);
    EXPECT_EQ(text_at(display, 5, 1, shown.size()), shown);
    expect_cursor(display, {5, static_cast<int>(shown.size()) + 1});
    EXPECT_EQ(display.bells(), 0u);
}

TEST(screen_clearing, clear_screen_keeps_row_25) {
    screen display;
    // Filling ends with a wrap pending on row 25, which the clearing has to drop as well: the
    // cursor must come out at (1, 1).
    fill_with_dots(display);
    display.clear_screen();
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(display.row_text(row), std::string(80, ' ')) << row;
    EXPECT_EQ(display.row_text(25), std::string(80, '.'));
    expect_cursor(display, {1, 1});
}

TEST(screen_clearing, question_area_is_rows_4_to_23_columns_1_to_70_wherever_the_cursor_stood) {
    // Row 24 and 25, a pending wrap and column 80 would each scroll or wrap
    // a clearing that took the cursor along from where it stood.
    const std::vector<position> starts = {{1, 1}, {12, 35}, {23, 81}, {24, 80}, {25, 1}, {25, 81}};
    for (const position start : starts) {
        SCOPED_TRACE(testing::Message() << "cursor at " << start.row << ", " << start.column);
        screen display;
        fill_with_dots(display);
        place_cursor(display, start);
        display.clear_question_area();
        for (int row = 1; row <= screen_rows; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            const bool in_area = row >= 4 && row <= 23;
            // Columns 71 to 80 keep their dots inside the area too, so a clearing of whole rows
            // would fail here. A scroll would show as well, by moving blank rows out of place.
            const std::string expected = in_area ? std::string(70, ' ') + std::string(10, '.') : std::string(80, '.');
            EXPECT_EQ(display.row_text(row), expected);
        }
        expect_cursor(display, {24, 1});
        EXPECT_EQ(display.bells(), 0U);
    }
}

TEST(screen_cursor, move_cursor_keeps_inside_the_screen) {
    screen display;
    display.move_cursor(0, 0);
    expect_cursor(display, {1, 1});
    // Values that are too large stop at column 80 and not at 81, so a plain move cannot leave a
    // wrap pending.
    display.move_cursor(30, 90);
    expect_cursor(display, {25, 80});
}

}  // namespace
}  // namespace korvat
