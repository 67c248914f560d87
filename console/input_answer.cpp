#include "console/console.h"

namespace korvat {

// Placeholder until the line editor lands.
std::string console::input_answer() {
    display_.write_text("? ");
    std::string line;
    for (;;) {
        std::string key = wait_key();
        if (key == "\r") break;
        if (key.size() == 1) line += key;
    }
    display_.line_end();
    return line;
}

}  // namespace korvat
