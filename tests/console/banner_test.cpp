// The title banner of both programs, cell by cell, with a fixed clock.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/banner.h"
#include "profiles/conversion_profile.h"

namespace korvat {
namespace {

// Month, day, hour, minute and second have one digit each, so the expected 03-07-1989 and 09:05:03
// show the leading zeros too.
const date_time fixed_clock{.year = 1989, .month = 3, .day = 7, .hour = 9, .minute = 5, .second = 3};

std::string blank_row() { return std::string(80, ' '); }

// Puts text into an 80-character row from a 1-based column.
void put(std::string& row, int column, std::string_view text) {
    // Overwrites as many characters as text has, so the row stays 80 long while column + size - 1
    // is at most 80; an empty text changes nothing.
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

struct banner_case {
    const char* name;
    const conversion_profile* profile;
    int title_first;  // the columns the title must cover
    int title_last;
};

void PrintTo(const banner_case& c, std::ostream* out) { *out << c.name; }

class banner : public testing::TestWithParam<banner_case> {};

TEST_P(banner, every_cell) {
    const banner_case& c = GetParam();
    const conversion_profile& profile = *c.profile;
    screen display;
    display.move_cursor(25, 1);
    display.put_glyph('#');  // row 25 is never touched
    // Text left on row 12 must be gone after the drawing; the loop over rows 4 to 22 checks that.
    display.move_cursor(12, 1);
    display.write_text("left over");
    draw_banner(display, profile, fixed_clock);

    const std::string rule(78, '\xC4');
    std::string title_row = blank_row();
    put(title_row, 1, "\xB3");
    put(title_row, 2, "03-07-1989");
    put(title_row, c.title_first, profile.banner_title);
    put(title_row, 72, "09:05:03");
    put(title_row, 80, "\xB3");
    // put would take a title of another length, so this ties both columns to the text: 63 - 16 + 1
    // = 48 characters for korvat, 65 - 14 + 1 = 52 for korvat1.
    ASSERT_EQ(c.title_last - c.title_first + 1, static_cast<int>(profile.banner_title.size()));

    std::string credit_row = blank_row();
    // korvat1 has an empty credit, so its row 23 is expected blank.
    put(credit_row, 2, profile.banner_credit);
    std::string bar_row = blank_row();
    put(bar_row, 2, std::string(78, '\xB2'));
    // Laid over the bar, so the order of these two calls counts: 39 characters from column 20 end
    // at 58, which is why the cursor is expected at 59.
    put(bar_row, 20, " Free software from the KORVAT project ");
    std::string last_row = blank_row();
    put(last_row, 1, "#");

    EXPECT_EQ(display.row_text(1), "\xDA" + rule + "\xBF");
    EXPECT_EQ(display.row_text(2), title_row);
    EXPECT_EQ(display.row_text(3), "\xC0" + rule + "\xD9");
    for (int row = 4; row <= 22; ++row) EXPECT_EQ(display.row_text(row), blank_row()) << "row " << row;
    EXPECT_EQ(display.row_text(23), credit_row);
    EXPECT_EQ(display.row_text(24), bar_row);
    EXPECT_EQ(display.row_text(25), last_row);
    EXPECT_EQ(display.cursor_row(), 24);
    EXPECT_EQ(display.cursor_column(), 59);  // behind the notice
}

INSTANTIATE_TEST_SUITE_P(profiles, banner,
                         testing::Values(banner_case{"korvat", &korvat_profile, 16, 63},
                                         banner_case{"korvat1", &korvat1_profile, 14, 65}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(banner_profiles, only_korvat_has_a_credit) {
    EXPECT_FALSE(korvat_profile.banner_credit.empty());
    // The credit starts at column 2, so 79 characters reach column 80.
    EXPECT_LE(korvat_profile.banner_credit.size(), 79u);
    EXPECT_TRUE(korvat1_profile.banner_credit.empty());
}

TEST(banner_profiles, notice_has_a_blank_at_each_end_and_fits) {
    // Fatal, because front and back below may not be called on an empty text.
    ASSERT_GE(maker_notice.size(), 2u);
    EXPECT_LE(maker_notice.size(), 78u);
    EXPECT_EQ(maker_notice.front(), ' ');
    EXPECT_EQ(maker_notice.back(), ' ');
}

TEST(banner_behaviour, the_first_clearing_of_the_question_area_removes_the_credit) {
    screen display;
    draw_banner(display, korvat_profile, fixed_clock);
    display.clear_question_area();
    EXPECT_EQ(display.row_text(23), blank_row());
    // Columns 2 to 19, the bar up to the notice, show that row 24 outlives the clearing.
    EXPECT_EQ(display.row_text(24).substr(1, 18), std::string(18, '\xB2'));
}

TEST(banner_behaviour, scrolls_up_with_the_rest_of_rows_1_to_24) {
    screen display;
    display.move_cursor(25, 1);
    display.put_glyph('#');
    draw_banner(display, korvat1_profile, fixed_clock);
    const std::string top = display.row_text(1);
    const std::string bar = display.row_text(24);
    display.move_cursor(24, 1);
    // A line end on row 24 moves rows 2 to 24 up by one, so the title row arrives on row 1 while
    // row 25 keeps its mark.
    display.line_end();
    EXPECT_EQ(display.row_text(23), bar);
    EXPECT_EQ(display.row_text(24), blank_row());
    // The literal is in two parts because a hex escape takes every hex digit after it and would
    // swallow the 03 of the date.
    EXPECT_EQ(display.row_text(1).substr(0, 12),
              "\xB3"
              "03-07-1989 ");
    EXPECT_NE(display.row_text(1), top);
    EXPECT_EQ(display.row_text(25).substr(0, 2), "# ");
}

struct clock_case {
    date_time when;
    const char* date;
    const char* time;
};

TEST(banner_clock, date_and_time_have_fixed_widths_with_leading_zeros) {
    // A year below 1000 is padded to four digits as well: 987 gives 0987.
    const clock_case cases[] = {
        {{2024, 12, 31, 23, 59, 59}, "12-31-2024", "23:59:59"},
        {{1989, 1, 2, 0, 0, 0}, "01-02-1989", "00:00:00"},
        {{2000, 10, 9, 12, 7, 40}, "10-09-2000", "12:07:40"},
        {{987, 6, 5, 4, 3, 2}, "06-05-0987", "04:03:02"},
    };
    for (const clock_case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(format_date(c.when), c.date);
        EXPECT_EQ(format_time(c.when), c.time);
    }
}

}  // namespace
}  // namespace korvat
