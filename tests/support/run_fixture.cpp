/*
 * Drives whole conversions with scripted keys and looks up the screens saved as keys were taken. A
 * run comes first; the lookups then search the snapshots by key index. They report a miss with
 * ADD_FAILURE, which lets the test go on, so each still returns a value.
 */
#include "tests/support/run_fixture.h"

namespace korvat::tests {

std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    // The last line gets its CR LF too: "a" and "b" give "a\r\nb\r\n", and an empty list gives an
    // empty text.
    for (std::string_view line : lines) (text += line) += "\r\n";
    return text;
}

int converter_run::run(file_system& through, const conversion_profile& profile) {
    try {
        return run_conversions(con, through, profile, fixed_time);
    } catch (const keys_exhausted&) {
        ADD_FAILURE() << "the run waited for a key the script does not have:\n" << dump(display);
        return -1;
    }
}

bool converter_run::waits_for_a_key(file_system& through, const conversion_profile& profile) {
    try {
        run_conversions(con, through, profile, fixed_time);
        return false;
    } catch (const keys_exhausted&) {
        // Running out of keys is an answer here, not a test failure as in run.
        return true;
    }
}

std::string converter_run::file(std::string_view name) const {
    return dir.exists(name) ? dir.read_file(name) : std::string(missing);
}

const screen& converter_run::at_key(std::size_t n) const {
    if (n < keys.snapshots().size()) return keys.snapshots()[n];
    ADD_FAILURE() << "key " << n << " was never taken: the run took " << keys.snapshots().size() << " keys";
    return display;
}

std::size_t converter_run::first_key_showing(int row, int column, std::string_view text) const {
    const auto& shots = keys.snapshots();
    for (std::size_t n = 0; n < shots.size(); ++n)
        if (shows_at(shots[n], row, column, text)) return n;
    ADD_FAILURE() << "never shown at (" << row << ", " << column << "): " << text;
    // One past the last index, so at_key given this value reports a failure too.
    return shots.size();
}

std::size_t converter_run::key_after_type_key() const {
    // The prompt is on the screen when the type key is taken: if that is key 4, the result is 5.
    // Only the first such prompt of the run is found.
    return first_key_showing(12, 25, "Please enter the program type as follows: ") + 1;
}

}  // namespace korvat::tests
