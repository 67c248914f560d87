#include "console/console.h"

namespace korvat {

std::string console::poll_key() {
    display_.hide_cursor();
    return keys_.poll_key();
}

std::string console::wait_key() {
    for (;;) {
        std::string key = poll_key();
        if (!key.empty()) return key;
        keys_.wait_for_key();
    }
}

}  // namespace korvat
