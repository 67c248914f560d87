/*
 * Turns one key at a time into a change of an answer line and tells the caller what came of it.
 * apply_key sorts keys by length: a single byte goes to apply_byte, a 0 with a scan code to
 * apply_extended, which passes the keys that end insert mode on to apply_moving_key. Typed
 * characters and tabs share write_at_cursor, which checks the length limit before it changes
 * anything. All state is in the line_entry handed in, and the operations rely on its cursor lying
 * between 0 and text.size() and keep it there.
 */
#include "console/line_editor.h"

#include <algorithm>

#include "console/key_codes.h"

namespace korvat {
namespace {

// Plain ASCII ranges, whatever the locale: bytes above 127 separate words as blanks do.
bool is_word_character(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool is_alt_letter(unsigned char code) {
    return std::find(scan::alt_letters.begin(), scan::alt_letters.end(), code) != scan::alt_letters.end();
}

// Writes the characters at the cursor in the entry's mode, or refuses them
// all when the entry would grow too long.
bool write_at_cursor(line_entry& entry, std::string_view characters) {
    const std::size_t count = characters.size();
    // Overwriting lengthens the entry only by what runs past its end: a tab of 8 blanks at cursor
    // 8 in a text of 10 gives 16, in insert mode 18.
    const std::size_t new_length =
        entry.insert_mode ? entry.text.size() + count : std::max(entry.text.size(), entry.cursor + count);
    if (new_length > max_entry_length) return false;
    if (entry.insert_mode) {
        entry.text.insert(entry.cursor, characters);
    } else {
        // replace takes no more than the text still has, so at the end of the entry this appends.
        entry.text.replace(entry.cursor, count, characters);
    }
    entry.cursor += count;
    return true;
}

key_outcome refused_unless(bool taken) { return taken ? key_outcome::edited : key_outcome::bell; }

key_outcome apply_byte(line_entry& entry, unsigned char byte) {
    switch (byte) {
        case key_byte::enter: entry.insert_mode = false; return key_outcome::enter;
        case key_byte::ctrl_c: return key_outcome::interrupt;
        case key_byte::backspace:
        case key_byte::rubout: delete_left(entry); return key_outcome::edited;
        case key_byte::tab: return refused_unless(type_tab(entry));
        case key_byte::esc:
            entry.insert_mode = false;
            erase_entry(entry);
            return key_outcome::edited;
        default: break;
    }
    // The byte is unsigned, so 128 to 255 are typed as characters.
    if (byte < 32) return key_outcome::ignored;
    return refused_unless(type_character(entry, static_cast<char>(byte)));
}

// The extended keys that leave insert mode whatever they do otherwise.
key_outcome apply_moving_key(line_entry& entry, unsigned char code) {
    // Cleared before the key is tried, so a Right that is refused ends insert mode too.
    entry.insert_mode = false;
    switch (code) {
        case scan::left: move_left(entry); break;
        case scan::right: return refused_unless(move_right(entry));
        case scan::ctrl_left: word_left(entry); break;
        case scan::ctrl_right: word_right(entry); break;
        case scan::home: move_home(entry); break;
        case scan::end: move_end(entry); break;
        // A code added to the list in apply_extended without a case here would erase text.
        default: erase_to_end(entry); break;  // scan::ctrl_end
    }
    return key_outcome::edited;
}

key_outcome apply_extended(line_entry& entry, unsigned char code) {
    switch (code) {
        case scan::left:
        case scan::right:
        case scan::ctrl_left:
        case scan::ctrl_right:
        case scan::home:
        case scan::end:
        case scan::ctrl_end: return apply_moving_key(entry, code);
        case scan::del: delete_under(entry); return key_outcome::edited;
        case scan::ins: toggle_insert(entry); return key_outcome::edited;
        case scan::up:
        case scan::down:
        case scan::page_up:
        case scan::page_down:
        case scan::ctrl_home: return key_outcome::bell;
        default: break;
    }
    // The function keys and the rest pass unnoticed.
    return is_alt_letter(code) ? key_outcome::bell : key_outcome::ignored;
}

}  // namespace

bool type_character(line_entry& entry, char character) {
    return write_at_cursor(entry, std::string_view(&character, 1));
}

bool type_tab(line_entry& entry) {
    // From 1 to 8 blanks: 3 at cursor 5, 8 at cursor 8.
    const std::string blanks(8 - entry.cursor % 8, ' ');
    return write_at_cursor(entry, blanks);
}

bool move_right(line_entry& entry) {
    if (entry.cursor < entry.text.size()) {
        ++entry.cursor;
        return true;
    }
    // Only the added blank can be refused; inside a full entry the cursor still moves.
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
    // Separators first, then the word: in "ab cd" the cursor goes from 5 to 3, and from 3 to 0.
    std::size_t at = entry.cursor;
    while (at > 0 && !is_word_character(entry.text[at - 1])) --at;
    while (at > 0 && is_word_character(entry.text[at - 1])) --at;
    entry.cursor = at;
}

void word_right(line_entry& entry) {
    const std::size_t length = entry.text.size();
    // The word first, then the separators: in "ab cd" from 0 to 3, then to the end at 5.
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
