// Arbitrary keys through the line editor, first alone and then through the
// prompted line input on the screen model. A zero byte and the byte after it
// make one extended key; every other byte is one key.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "tests/support/queued_keys.h"

namespace {

std::vector<std::string> keys_of(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size)
            keys.push_back(korvat::extended_key(data[++i]));
        else
            keys.emplace_back(1, static_cast<char>(data[i]));
    }
    return keys;
}

void check_screen(const korvat::screen& display) {
    int row = display.cursor_row();
    int column = display.cursor_column();
    if (row < 1 || row > korvat::screen_rows || column < 1 || column > korvat::screen_columns + 1) std::abort();
    // Writing happens only in the scrolling rows: row 25 stays blank.
    if (display.row_text(25) != std::string(80, ' ')) std::abort();
}

// Checks the screen each time the editor takes a key.
class checked_keys : public korvat::tests::queued_keys {
public:
    checked_keys(const std::vector<std::string>& keys, const korvat::screen& display)
        : queued_keys(keys), display_(display) {}

    std::string poll_key() override {
        check_screen(display_);
        return queued_keys::poll_key();
    }

private:
    const korvat::screen& display_;
};

void edit_alone(const std::vector<std::string>& keys) {
    korvat::line_entry entry;
    for (const std::string& key : keys) {
        const korvat::line_entry before = entry;
        korvat::key_outcome outcome = korvat::apply_key(entry, key);
        if (entry.text.size() > korvat::max_entry_length || entry.cursor > entry.text.size()) std::abort();
        // A refused key changes nothing.
        if (outcome == korvat::key_outcome::bell && (entry.text != before.text || entry.cursor != before.cursor))
            std::abort();
        if (outcome == korvat::key_outcome::enter) entry = {};
    }
}

void edit_on_screen(const std::vector<std::string>& keys) {
    korvat::screen display;
    checked_keys source(keys, display);
    korvat::console con(display, source);
    con.move_cursor(10, 12);
    con.write_text("Please enter then name of your dBase program: ");
    try {
        for (;;) {
            std::string answer = con.input_answer();
            if (answer.size() > korvat::max_entry_length) std::abort();
            if (display.cursor_visible()) std::abort();
            check_screen(display);
        }
    } catch (const korvat::tests::keys_exhausted&) {
    } catch (const korvat::program_break& stop) {
        if (stop.exit_status != 0) std::abort();
    }
    if (display.cursor_visible()) std::abort();  // hidden however the input ended
    check_screen(display);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> keys = keys_of(data, size);
    edit_alone(keys);
    edit_on_screen(keys);
    return 0;
}
