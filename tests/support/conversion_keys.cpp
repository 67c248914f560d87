/*
 * Appends keys to the script in the order the run will ask for them, so both functions belong
 * before the start of the run.
 */
#include "tests/support/conversion_keys.h"

namespace korvat::tests {

void type_one_conversion(scripted_keys& keys, std::string_view name, std::string_view type) {
    keys.type_line(name);
    keys.type(type);
    keys.type_line("n");
}

void type_one_conversion_ending_a_report(scripted_keys& keys, std::string_view name, std::string_view type) {
    keys.type_line(name);
    keys.type(type);
    keys.press(key_enter);
    keys.type_line("n");
}

}  // namespace korvat::tests
