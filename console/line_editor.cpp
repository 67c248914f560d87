#include "console/line_editor.h"

#include <algorithm>

namespace korvat {
namespace {

// Scan codes of the extended keys the editor knows.
enum scan : unsigned char {
    scan_home = 71, scan_up = 72, scan_page_up = 73, scan_left = 75, scan_right = 77,
    scan_end = 79, scan_down = 80, scan_page_down = 81, scan_ins = 82, scan_del = 83,
    scan_ctrl_left = 115, scan_ctrl_right = 116, scan_ctrl_end = 117, scan_ctrl_home = 119,
};

bool is_word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Alt with a letter: the scan codes of the rows Q-P, A-L and Z-M.
bool is_alt_letter(unsigned char code) {
    return (code >= 16 && code <= 25) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50);
}

// Writes the characters at the cursor in the entry's mode, or refuses them
// all when the entry would grow too long.
bool write_at_cursor(line_entry& entry, std::string_view characters) {
    const std::size_t count = characters.size();
    const std::size_t new_length = entry.insert_mode
                                       ? entry.text.size() + count
                                       : std::max(entry.text.size(), entry.cursor + count);
    if (new_length > max_entry_length) return false;
    if (entry.insert_mode) {
        entry.text.insert(entry.cursor, characters);
    } else {
        entry.text.replace(entry.cursor, count, characters);
    }
    entry.cursor += count;
    return true;
}

key_outcome refused_unless(bool taken) { return taken ? key_outcome::edited : key_outcome::bell; }

key_outcome apply_byte(line_entry& entry, unsigned char byte) {
    switch (byte) {
        case 13: entry.insert_mode = false; return key_outcome::enter;
        case 3: return key_outcome::interrupt;
        case 8: case 127: delete_left(entry); return key_outcome::edited;
        case 9: return refused_unless(type_tab(entry));
        case 27: entry.insert_mode = false; erase_entry(entry); return key_outcome::edited;
        default: break;
    }
    if (byte < 32) return key_outcome::ignored;
    return refused_unless(type_character(entry, static_cast<char>(byte)));
}

// The extended keys that leave insert mode whatever they do otherwise.
key_outcome apply_moving_key(line_entry& entry, unsigned char code) {
    entry.insert_mode = false;
    switch (code) {
        case scan_left: move_left(entry); break;
        case scan_right: return refused_unless(move_right(entry));
        case scan_ctrl_left: word_left(entry); break;
        case scan_ctrl_right: word_right(entry); break;
        case scan_home: move_home(entry); break;
        case scan_end: move_end(entry); break;
        default: erase_to_end(entry); break;  // scan_ctrl_end
    }
    return key_outcome::edited;
}

key_outcome apply_extended(line_entry& entry, unsigned char code) {
    switch (code) {
        case scan_left: case scan_right: case scan_ctrl_left: case scan_ctrl_right:
        case scan_home: case scan_end: case scan_ctrl_end:
            return apply_moving_key(entry, code);
        case scan_del: delete_under(entry); return key_outcome::edited;
        case scan_ins: toggle_insert(entry); return key_outcome::edited;
        case scan_up: case scan_down: case scan_page_up: case scan_page_down: case scan_ctrl_home:
            return key_outcome::bell;
        default: break;
    }
    // F1 to F10 (59 to 68), F11 and F12 (133, 134) and the rest pass unnoticed.
    return is_alt_letter(code) ? key_outcome::bell : key_outcome::ignored;
}

}  // namespace

bool type_character(line_entry& entry, char character) {
    return write_at_cursor(entry, std::string_view(&character, 1));
}

bool type_tab(line_entry& entry) {
    const std::string blanks(8 - entry.cursor % 8, ' ');
    return write_at_cursor(entry, blanks);
}

bool move_right(line_entry& entry) {
    if (entry.cursor < entry.text.size()) {
        ++entry.cursor;
        return true;
    }
    if (entry.text.size() >= max_entry_length) return false;
    entry.text.push_back(' ');
    ++entry.cursor;
    return true;
}

void move_left(line_entry& entry) {
    if (entry.cursor > 0) --entry.cursor;
}

void delete_left(line_entry& entry) {
    if (entry.cursor == 0) return;
    --entry.cursor;
    entry.text.erase(entry.cursor, 1);
}

void delete_under(line_entry& entry) {
    if (entry.cursor < entry.text.size()) entry.text.erase(entry.cursor, 1);
}

void word_left(line_entry& entry) {
    std::size_t at = entry.cursor;
    while (at > 0 && !is_word_character(entry.text[at - 1])) --at;
    while (at > 0 && is_word_character(entry.text[at - 1])) --at;
    entry.cursor = at;
}

void word_right(line_entry& entry) {
    const std::size_t length = entry.text.size();
    std::size_t at = entry.cursor;
    while (at < length && is_word_character(entry.text[at])) ++at;
    while (at < length && !is_word_character(entry.text[at])) ++at;
    entry.cursor = at;
}

void move_home(line_entry& entry) { entry.cursor = 0; }

void move_end(line_entry& entry) { entry.cursor = entry.text.size(); }

void erase_to_end(line_entry& entry) { entry.text.erase(entry.cursor); }

void erase_entry(line_entry& entry) {
    entry.text.clear();
    entry.cursor = 0;
}

void toggle_insert(line_entry& entry) { entry.insert_mode = !entry.insert_mode; }

key_outcome apply_key(line_entry& entry, std::string_view key) {
    if (key.size() == 1) return apply_byte(entry, static_cast<unsigned char>(key[0]));
    if (key.size() == 2 && key[0] == '\0') return apply_extended(entry, static_cast<unsigned char>(key[1]));
    return key_outcome::ignored;
}

}  // namespace korvat
