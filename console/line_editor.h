#pragma once
// The editing state of one answer line and the operations on it. Pure: the
// keys come in as texts, the screen is drawn elsewhere (entry_display.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace korvat {

inline constexpr std::size_t max_entry_length = 255;

struct line_entry {
    std::string text;
    std::size_t cursor = 0;    // 0 to text.size(): where the next character goes
    bool insert_mode = false;  // false: a character replaces the one under the cursor
};

// Operations that could lengthen the entry return false, and leave it as it
// was, when it would grow past max_entry_length.
bool type_character(line_entry& entry, char character);
bool type_tab(line_entry& entry);    // blanks up to the next multiple of 8 characters
bool move_right(line_entry& entry);  // at the end of the entry: adds a blank
void move_left(line_entry& entry);
void delete_left(line_entry& entry);
void delete_under(line_entry& entry);
void word_left(line_entry& entry);   // to the start of the previous word
void word_right(line_entry& entry);  // to the start of the next word, or the end
void move_home(line_entry& entry);
void move_end(line_entry& entry);
void erase_to_end(line_entry& entry);
void erase_entry(line_entry& entry);
void toggle_insert(line_entry& entry);

enum class key_outcome {
    edited,     // the entry or its cursor may have changed
    ignored,    // a key the editor takes no notice of
    bell,       // refused: sound the bell
    enter,      // the entry is complete
    interrupt,  // Ctrl-C
};

// Applies one key: one byte, or 0 and a scan code. Words are runs of the
// ASCII letters and digits. Control bytes other than Enter, Esc, Tab,
// Backspace (8 or 127) and Ctrl-C are ignored, as are the function keys and
// the extended keys the editor does not use; Up, Down, Page Up, Page Down,
// Ctrl-Home and Alt with a letter sound the bell.
key_outcome apply_key(line_entry& entry, std::string_view key);

}  // namespace korvat
