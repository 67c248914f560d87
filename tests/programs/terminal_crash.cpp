// A small program of the test suite: takes the terminal as the converters
// do, draws the banner, then fails the way its argument names, so that the
// tests see the terminal restored after a real crash:
//
//   terminal_crash fault       a write to a page that may not be written
//   terminal_crash overflow    the stack runs out
//   terminal_crash terminate   std::terminate, as from an exception that
//                              nobody catches

#include <sys/mman.h>

#include <cstring>
#include <ctime>
#include <exception>

#include "console/banner.h"
#include "console/console.h"
#include "console/terminal.h"
#include "profiles/conversion_profile.h"

namespace {

volatile int depth_reached = 0;

[[gnu::noinline]] int recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    depth_reached = depth;
    if (depth_reached < 0) return 0;  // never: the stack runs out first
    return recurse(depth + 1) + frame[0];
}

void write_to_a_closed_page() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return;
    *static_cast<volatile char*>(page) = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = korvat::check_terminal("terminal_crash")) return status;
    if (argc != 2) return 2;
    korvat::screen display;
    korvat::terminal keyboard(display);
    korvat::console console(display, keyboard, keyboard);
    korvat::draw_banner(display, korvat::korvat_profile, {2026, 12, 22, 9, 5, 7});
    console.move_cursor(10, 12);
    console.write_text("About to fail");
    console.refresh();
    if (std::strcmp(argv[1], "fault") == 0) write_to_a_closed_page();
    if (std::strcmp(argv[1], "overflow") == 0) return recurse(0);
    if (std::strcmp(argv[1], "terminate") == 0) std::terminate();
    return 3;
}
