#pragma once
// Takes the one item of an answer line, as the prompted line input does
// after Enter. Pure: no screen, no keyboard.

#include <string>
#include <string_view>

namespace korvat {

struct answer_item {
    std::string text;      // the item without quotes or trailing blanks
    bool refused = false;  // something other than the end of the line follows it
};

// Leading blanks, tabs and line feeds are skipped. A double quote starts an
// item that runs to the next double quote (or the end of the line), after
// which only blanks may follow. Otherwise the item runs to the first comma
// or the end, less its trailing blanks; a comma refuses the line. An empty
// line or a line of blanks gives the empty item.
answer_item take_answer_item(std::string_view line);

}  // namespace korvat
