/*
 * Paints the start-up screen in layers, where a later write covers an earlier one: the box comes
 * first, then the date, title and time on its middle row, and the notice goes over the shaded bar.
 * The date and time keep their widths whatever the clock reading holds, so the fixed columns they
 * start in suffice.
 */
#include "console/banner.h"

#include "console/centre_column.h"

namespace korvat {
namespace {

constexpr char light_horizontal = static_cast<char>(196);
constexpr char light_down_right = static_cast<char>(218);
constexpr char light_down_left = static_cast<char>(191);
constexpr char light_vertical = static_cast<char>(179);
constexpr char light_up_right = static_cast<char>(192);
constexpr char light_up_left = static_cast<char>(217);
constexpr char dark_shade = static_cast<char>(178);

// Two digits with a leading zero; out-of-range readings keep the width.
std::string two_digits(int value) {
    // The second modulo brings negative readings into range: -5 gives -5 + 100 = 95, and 100 gives
    // 0.
    const int kept = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + kept / 10), static_cast<char>('0' + kept % 10)};
}

std::string four_digits(int value) {
    const int kept = ((value % 10000) + 10000) % 10000;
    // Both halves are below 100 here, so 1994 becomes 19 and 94.
    return two_digits(kept / 100) + two_digits(kept % 100);
}

void draw_box(screen& display) {
    const std::string rule(78, light_horizontal);
    display.write_line(light_down_right + rule + light_down_left);
    display.write_text(std::string(1, light_vertical));
    display.move_cursor(2, 80);
    display.write_line(std::string(1, light_vertical));
    display.write_line(light_up_right + rule + light_up_left);
}

}  // namespace

std::string format_date(const date_time& when) {
    return two_digits(when.month) + "-" + two_digits(when.day) + "-" + four_digits(when.year);
}

std::string format_time(const date_time& when) {
    return two_digits(when.hour) + ":" + two_digits(when.minute) + ":" + two_digits(when.second);
}

void draw_banner(screen& display, const conversion_profile& profile, const date_time& when) {
    display.clear_screen();
    draw_box(display);
    display.move_cursor(2, 2);
    display.write_text(format_date(when));
    display.move_cursor(2, centre_column(profile.banner_title));
    display.write_text(profile.banner_title);
    // Eight characters from column 72 end in column 79, which leaves the border in column 80
    // standing.
    display.move_cursor(2, 72);
    display.write_line(format_time(when));

    const std::string bar(78, dark_shade);
    if (!profile.banner_credit.empty()) {
        display.move_cursor(23, 2);
        display.write_line(profile.banner_credit);
    }
    display.move_cursor(24, 2);
    // Written without a line end, since one on row 24 would scroll the banner up.
    display.write_text(bar);
    display.move_cursor(24, centre_column(maker_notice));
    display.write_text(maker_notice);
}

}  // namespace korvat
