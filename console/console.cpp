#include "console/console.h"

namespace korvat {

// Every frame of a wait goes out here: when no key is waiting, what changed
// is drawn and then the console sleeps; when one comes, the loop takes it
// without drawing again. A wait cut short because the terminal must be
// drawn again whole draws once more.
std::string console::take_key(when_none none) {
    for (;;) {
        std::string key = keys_.poll_key();
        if (!key.empty()) {
            refresh_if_due();
            return key;
        }
        output_.draw();
        if (none == when_none::give_none) return key;
        keys_.wait_for_key();
    }
}

void console::refresh_if_due() {
    // The output is asked, and may read the clock, for every 32nd call only:
    // a call may come for every line or every key.
    if (++unpaced_calls_ % 32 != 0) return;
    if (output_.frame_due()) output_.draw();
}

// What stands on the screen is seen during the pause.
void console::pause(std::chrono::milliseconds duration) {
    for (std::chrono::milliseconds left = duration; left.count() > 0; left = keys_.pause(left)) output_.draw();
}

std::string console::poll_key() {
    display_.hide_cursor();
    return take_key(when_none::give_none);
}

std::string console::wait_key() {
    display_.hide_cursor();
    return take_key(when_none::wait);
}

}  // namespace korvat
