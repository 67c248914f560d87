/*
 * Checks the bytes that the renderer sends to a terminal, comparing them exactly with expected
 * escape sequences. A test changes a screen model, calls frame and looks at the returned string.
 * The renderer keeps what it last drew, so the order of frame calls matters: the first one clears
 * and draws, later ones send only differences until a redraw or a change of size. One test feeds
 * the output to a simulated terminal instead, to see what remains on the glass. The last test
 * covers leave, which hands the terminal back for the shell prompt.
 */
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/vt_screen.h"

namespace korvat {
namespace {

// Resets the attributes, goes home and erases the whole display, row 25 included.
const std::string clear = "\x1b[0m\x1b[H\x1b[2J";
// Erases from the start of the display up to the cursor, which is why the cursor first goes to the
// last column of row 24. Row 25 lies behind it and survives. The final move home lets drawing
// start at (1, 1) without a position.
const std::string clear_rows_1_to_24 = "\x1b[0m\x1b[24;80H\x1b[1J\x1b[H";
const std::string hide = "\x1b[?25l";
const std::string show = "\x1b[?25h";
// The shape is separate from visibility, so a frame can send either one without the other.
const std::string underline = "\x1b[3 q";
const std::string block = "\x1b[1 q";
constexpr terminal_size full_size{25, 80};

std::string at(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// A renderer that has drawn the model once, so that the next frame is a diff.
struct renderer_diff : testing::Test {
    screen display;
    renderer draw;
    // The output of the first frame is dropped. Without this call, each expected string below
    // would have to begin with the clearing.
    void SetUp() override { draw.frame(display, full_size); }
    std::string next() { return draw.frame(display, full_size); }
};

TEST(renderer_first_frame, clears_rows_1_to_24_and_draws_every_cell_that_is_not_blank) {
    screen display;
    display.write_text("AB");
    display.move_cursor(25, 79);
    display.write_text("yz");
    renderer draw;
    // "AB" needs no position because the clearing ends at home. Blank cells are skipped, so row 25
    // is reached by one move.
    EXPECT_EQ(draw.frame(display, full_size), clear_rows_1_to_24 + hide + "AB" + at(25, 79) + "yz");
}

// What the terminal showed on row 25 before the start stays there, through
// the first frame and every clear_screen; the rows above are the model's.
TEST(renderer_first_frame, leaves_row_25_as_the_terminal_showed_it) {
    tests::vt_screen terminal;
    // Fills the simulated terminal as a shell might have left it, so that every row has something
    // to lose.
    for (int row = 1; row <= 25; ++row) terminal.feed(at(row, 1) + "shell output " + std::to_string(row));
    screen display;
    display.move_cursor(24, 1);
    display.write_text("bar");
    renderer draw;
    terminal.feed(draw.frame(display, full_size));
    display.clear_screen();
    display.write_text("top");
    terminal.feed(draw.frame(display, full_size));
    // Checked before the rows: a sequence that the simulated terminal did not understand would
    // make their content meaningless.
    EXPECT_TRUE(terminal.unhandled().empty());
    EXPECT_EQ(terminal.line(1), "top");
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(terminal.line(row), "") << "row " << row;
    EXPECT_EQ(terminal.line(25), "shell output 25");
}

TEST_F(renderer_diff, unchanged_frame_sends_nothing) {
    EXPECT_EQ(next(), "");
    display.move_cursor(9, 9);  // a hidden cursor is not drawn
    EXPECT_EQ(next(), "");
}

TEST_F(renderer_diff, changed_cells_only_with_one_position_per_run) {
    display.move_cursor(5, 10);
    display.write_text("x");
    EXPECT_EQ(next(), at(5, 10) + "x");
    display.move_cursor(7, 3);
    display.write_text("abc");
    display.move_cursor(7, 8);
    display.write_text("d");
    // "abc" covers columns 3 to 5. Columns 6 and 7 are unchanged and are not sent, so "d" in
    // column 8 needs a position of its own.
    EXPECT_EQ(next(), at(7, 3) + "abc" + at(7, 8) + "d");
}

TEST_F(renderer_diff, positions_again_after_column_80) {
    display.move_cursor(3, 80);
    display.put_glyph('x');
    display.put_glyph('y');  // wraps onto row 4
    // A terminal may hold its cursor at the right margin after column 80, so row 4 gets an
    // explicit position and does not rely on automatic wrapping.
    EXPECT_EQ(next(), at(3, 80) + "x" + at(4, 1) + "y");
}

TEST_F(renderer_diff, box_and_shade_glyphs_go_out_as_utf8) {
    display.move_cursor(2, 1);
    for (unsigned char byte : {218, 196, 191, 179, 192, 217, 178}) display.put_glyph(byte);
    // Each glyph is several bytes long in UTF-8 but fills one cell, so the seven form a single run
    // with one position.
    EXPECT_EQ(next(), at(2, 1) + "\u250c\u2500\u2510\u2502\u2514\u2518\u2593");
}

TEST_F(renderer_diff, cursor_is_placed_shaped_shown_and_hidden) {
    display.move_cursor(10, 12);
    display.show_cursor(cursor_shape::underline);
    // Position and shape go out before the cursor is shown, so it does not appear in the wrong
    // place or form. The later frames send only the part that changed.
    EXPECT_EQ(next(), at(10, 12) + underline + show);
    display.show_cursor(cursor_shape::block);
    EXPECT_EQ(next(), block);
    // Column 81 exists in the model only, so the visible cursor is put on the last real column.
    display.move_cursor(10, 81);  // a pending wrap shows in column 80
    EXPECT_EQ(next(), at(10, 80));
    display.hide_cursor();
    EXPECT_EQ(next(), hide);
}

TEST_F(renderer_diff, visible_cursor_is_hidden_while_cells_change) {
    display.move_cursor(10, 12);
    display.show_cursor(cursor_shape::underline);
    next();
    display.move_cursor(2, 2);
    display.write_text("q");
    display.move_cursor(10, 12);
    // Hidden first, so that it is not seen jumping to the changed cell, then moved back and shown.
    // The shape is unchanged and is not sent again.
    EXPECT_EQ(next(), hide + at(2, 2) + "q" + at(10, 12) + show);
}

TEST_F(renderer_diff, each_new_bell_is_one_bel) {
    display.ring_bell();
    display.ring_bell();
    EXPECT_EQ(next(), "\a\a");
    // The model keeps counting bells, so the renderer has to remember how many it has already
    // sent.
    EXPECT_EQ(next(), "");
}

TEST_F(renderer_diff, redraw_all_draws_everything_again) {
    display.move_cursor(2, 2);
    display.write_text("k");
    next();
    draw.redraw_all();
    // Uses the full clearing, unlike the first frame, so anything that stood on row 25 goes too.
    // No hide is sent because the cursor is hidden already.
    EXPECT_EQ(next(), clear + at(2, 2) + "k");
}

const std::string notice_text = "Please make the window at least 80 columns wide and 25 rows high";

TEST_F(renderer_diff, small_terminal_gets_a_notice_then_a_full_redraw) {
    display.move_cursor(2, 2);
    display.write_text("k");
    next();
    // One row too few is enough for the notice. The same size again sends nothing, while another
    // size wraps and draws it anew: at 40 columns the first row ends after 34 characters, since "
    // columns" would make it 42.
    EXPECT_EQ(draw.frame(display, {24, 80}), hide + clear + notice_text);
    EXPECT_EQ(draw.frame(display, {24, 80}), "");
    EXPECT_EQ(draw.frame(display, {30, 40}),
              hide + clear + "Please make the window at least 80" + at(2, 1) + "columns wide and 25 rows high");
    // The notice has overwritten the terminal, so the return to a sufficient size must clear and
    // draw the whole model, not a difference.
    EXPECT_EQ(draw.frame(display, {40, 100}), clear + at(2, 2) + "k");
}

TEST(renderer_notice, is_wrapped_whole_at_any_width_and_cut_only_where_nothing_else_fits) {
    // With as many rows as the words need when each row is filled up to its
    // last column: 11 and 64 columns end a word there.
    for (terminal_size size :
         {terminal_size{24, 79}, terminal_size{1, 64}, terminal_size{24, 60}, terminal_size{24, 40},
          terminal_size{24, 20}, terminal_size{6, 11}, terminal_size{24, 7}}) {
        SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
        std::string joined;
        // Joining the rows with single blanks must give back the full text, which proves that no
        // word was lost, split or repeated. At 11 columns this takes exactly 6 rows, among them
        // "Please make" and "at least 80", both 11 long.
        for (const std::string& row : renderer::notice(size)) {
            EXPECT_LE(row.size(), static_cast<std::size_t>(size.columns)) << row;
            EXPECT_NE(row.front(), ' ');
            EXPECT_NE(row.back(), ' ');
            joined += (joined.empty() ? "" : " ") + row;
        }
        EXPECT_EQ(joined, notice_text);
    }
    // The words up to "rows" take 59 columns; with " high" they would take 64.
    EXPECT_EQ(renderer::notice({24, 60}),
              (std::vector<std::string>{"Please make the window at least 80 columns wide and 25 rows", "high"}));
    // Too narrow for "Please" and "columns": what fits, row by row.
    EXPECT_EQ(renderer::notice({4, 5}), (std::vector<std::string>{"Pleas", "e", "make", "the"}));
    // Without columns there is nothing to cut to, and the result is an empty list.
    EXPECT_EQ(renderer::notice({24, 0}), std::vector<std::string>{});
}

// A terminal that is not UTF-8: the box from the line-drawing set, in and
// out of it as the glyphs change, and ASCII in force at the end of a frame.
TEST(renderer_charset, draws_the_box_with_line_drawing_and_nothing_above_7f) {
    screen display;
    renderer draw(glyph_encoding::for_charset("ANSI_X3.4-1968"));
    // The first frame is taken out of the way, so that the comparison below sees only the changed
    // cells.
    draw.frame(display, full_size);
    display.move_cursor(2, 1);
    for (char byte : std::string("\xda\xc4\xbf"
                                 "q"
                                 "\xb3\xb2\x82\xd9"))
        display.put_glyph(static_cast<unsigned char>(byte));
    // These sequences switch the character set between line drawing and ASCII. In the line-drawing
    // set the letters l, q and k draw a corner, a line and a corner, so a real "q" in the text
    // must be sent in ASCII or it would appear as a line.
    const std::string graphics = "\x1b(0";
    const std::string ascii = "\x1b(B";
    // Each switch is sent only where the kind of glyph changes. The byte with no equivalent
    // becomes "?", which has to go out in ASCII as well.
    EXPECT_EQ(draw.frame(display, full_size),
              at(2, 1) + graphics + "lqk" + ascii + "q" + graphics + "xa" + ascii + "?" + graphics + "j" + ascii);

    renderer all(glyph_encoding::for_charset("ANSI_X3.4-1968"));
    // put_glyph stores control bytes as cells where write_text would act on some of them, so all
    // 256 values reach the renderer.
    for (int byte = 0; byte < 256; ++byte) display.put_glyph(static_cast<unsigned char>(byte));
    std::string frame = all.frame(display, full_size);
    for (char c : frame) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << testing::PrintToString(frame);
    EXPECT_EQ(frame.substr(0, clear_rows_1_to_24.size() + ascii.size()), clear_rows_1_to_24 + ascii)
        << "an earlier program's set undone";
    EXPECT_GT(frame.rfind(ascii), frame.rfind(graphics)) << "the frame ends in ASCII";
}

TEST(renderer_leave, puts_the_prompt_at_the_cursor_or_below_text_and_cursor) {
    using place = renderer::prompt_place;
    struct row {
        const char* name;
        place where;
        int text_row;  // 0: no text
        int cursor_row, cursor_column;
        std::string expected_move;
    };
    const std::string erase = "\x1b[K";
    // Below the text, the prompt follows the lower of the last text row and the last row the
    // cursor used. A cursor in column 1 has not used its row: with text on row 3, cursor (9, 1)
    // counts as row 8 and (7, 5) as row 7. At the cursor, column 1 is taken as it is and the rest
    // of that row erased; in another column the first rule applies, so (7, 81) with text on row 24
    // leads below row 24.
    const row rows[] = {
        {"empty screen", place::below_text, 0, 1, 1, at(1, 1)},
        {"cursor at the start of the row after the text", place::below_text, 3, 4, 1, at(3, 1) + "\r\n"},
        {"cursor rows below the text", place::below_text, 3, 9, 1, at(8, 1) + "\r\n"},
        {"cursor within a row", place::below_text, 3, 7, 5, at(7, 1) + "\r\n"},
        {"text below the cursor", place::below_text, 24, 5, 1, at(24, 1) + "\r\n"},
        {"at the cursor, text below it", place::at_cursor, 24, 12, 1, at(12, 1) + erase},
        {"at the cursor, on the first row", place::at_cursor, 0, 1, 1, at(1, 1) + erase},
        {"no line end: below the cursor's row", place::at_cursor, 3, 7, 5, at(7, 1) + "\r\n"},
        {"no line end behind column 80", place::at_cursor, 24, 7, 81, at(24, 1) + "\r\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        screen display;
        if (r.text_row > 0) {
            // Column 2 leaves the first cell blank, so a row counts as text even when it does not
            // start at the margin.
            display.move_cursor(r.text_row, 2);
            display.write_text("text");
        }
        if (r.cursor_column > screen_columns)
            display.move_to_pending_wrap(r.cursor_row);
        else
            display.move_cursor(r.cursor_row, r.cursor_column);
        // Every case ends alike: attributes reset at the start, then the terminal's default cursor
        // shape and a visible cursor, whatever the model had set.
        EXPECT_EQ(renderer{}.leave(display, r.where), "\x1b[0m" + r.expected_move + "\x1b[0 q" + show);
    }
}

}  // namespace
}  // namespace korvat
