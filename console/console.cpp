#include "console/console.h"

namespace korvat {

std::string console::poll_key() {
    display_.hide_cursor();
    return keys_.poll_key();
}

std::string console::wait_key() {
    display_.hide_cursor();
    return next_key(keys_);
}

}  // namespace korvat
