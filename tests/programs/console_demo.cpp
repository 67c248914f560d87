// A small program of the test suite: the banner, one prompted answer shown
// back on the screen, then one key. The end-to-end tests drive it in tmux.

#include <algorithm>
#include <ctime>
#include <string>

#include "console/banner.h"
#include "console/console.h"
#include "console/terminal.h"
#include "profiles/conversion_profile.h"

namespace {

korvat::date_time now() {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

}  // namespace

int main() {
    if (int status = korvat::check_terminal("console_demo")) return status;
    korvat::screen display;
    korvat::terminal keyboard(display);
    korvat::console console(display, keyboard, keyboard);
    korvat::draw_banner(display, korvat::korvat_profile, now());
    console.move_cursor(10, 12);
    console.write_text("Say something");
    try {
        std::string answer = console.input_answer();
        console.move_cursor(12, 12);
        console.write_text("Answer: [" + answer + "]");
        console.wait_key();
    } catch (const korvat::program_break& stop) {
        return stop.exit_status;
    }
    return 0;
}
