// The editing state on its own: which keys end insert mode, the outcome of
// each kind of key, and the length limit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_editor.h"
#include "tests/support/scripted_keys.h"

namespace korvat {
namespace {

using namespace korvat::tests;

// The flag starts out true, so a false value after apply_key can come only from the key under
// test.
line_entry insert_entry(std::string text, std::size_t cursor) { return {std::move(text), cursor, true}; }

TEST(line_editor, keys_that_end_insert_mode) {
    // The list mixes cursor moves with two keys that erase text (Ctrl-End and Esc) and with Enter,
    // which closes the entry. All of them drop back to overwriting.
    const std::vector<std::string> ending = {key_enter, key_left, key_right,    key_ctrl_left, key_ctrl_right,
                                             key_home,  key_end,  key_ctrl_end, key_esc};
    for (const std::string& key : ending) {
        SCOPED_TRACE(testing::Message() << "scan " << static_cast<int>(static_cast<unsigned char>(key.back())));
        // A fresh entry for each key: the first key of the list already clears the flag, so a
        // shared entry would let the later ones pass untested. Cursor 2 stands on the blank of "ab
        // cd", which leaves room to move in both directions.
        line_entry entry = insert_entry("ab cd", 2);
        apply_key(entry, key);
        EXPECT_FALSE(entry.insert_mode);
    }
}

TEST(line_editor, keys_that_keep_insert_mode) {
    // Three groups share this list: keys that edit in place, such as Del, Backspace and Tab; keys
    // answered with a bell, such as Up; and keys that are ignored, such as F1. None of them may
    // switch the mode.
    const std::vector<std::string> keeping = {"x",     key_backspace, "\x7f",        key_del, key_tab,         key_f1,
                                              key_f12, key_up,        key_page_down, "\x01",  extended_key(30)};
    for (const std::string& key : keeping) {
        SCOPED_TRACE(testing::Message() << "key ending in "
                                        << static_cast<int>(static_cast<unsigned char>(key.back())));
        line_entry entry = insert_entry("ab cd", 2);
        apply_key(entry, key);
        EXPECT_TRUE(entry.insert_mode);
    }
}

TEST(line_editor, outcome_of_each_kind_of_key) {
    struct row {
        std::string key;
        key_outcome outcome;
    };
    // An extended key is a zero byte followed by its scan code. The last rows hold what is neither
    // that nor a single character: a lone zero, an empty key and two ordinary bytes. The lone zero
    // is built with a count because the literal "\0" would convert to an empty string and repeat
    // the row after it.
    const row table[] = {
        {"a", key_outcome::edited},
        {key_enter, key_outcome::enter},
        {key_ctrl_c, key_outcome::interrupt},
        {key_ins, key_outcome::edited},
        {key_up, key_outcome::bell},
        {key_down, key_outcome::bell},
        {key_page_up, key_outcome::bell},
        {key_page_down, key_outcome::bell},
        {key_ctrl_home, key_outcome::bell},
        {extended_key(16), key_outcome::bell},  // Alt-Q
        {extended_key(30), key_outcome::bell},
        {extended_key(50), key_outcome::bell},  // Alt-A, Alt-M
        {extended_key(59), key_outcome::ignored},
        {extended_key(68), key_outcome::ignored},  // F1, F10
        {extended_key(133), key_outcome::ignored},
        {extended_key(134), key_outcome::ignored},  // F11, F12
        {"\x01", key_outcome::ignored},
        {"\n", key_outcome::ignored},
        {"\x1a", key_outcome::ignored},
        {std::string(1, '\0'), key_outcome::ignored},
        {"", key_outcome::ignored},
        {"ab", key_outcome::ignored},
    };
    for (const row& r : table) {
        // The -1 stands in for an empty key, because back() must not be called on an empty string.
        SCOPED_TRACE(testing::Message() << "key of " << r.key.size() << " bytes ending in "
                                        << (r.key.empty() ? -1 : static_cast<unsigned char>(r.key.back())));
        line_entry entry{"abc", 1, false};
        EXPECT_EQ(apply_key(entry, r.key), r.outcome);
        // Text and cursor are compared just for the two outcomes that promise an untouched entry.
        // A key reported as edited is expected to change them: "a" at cursor 1 overwrites the "b".
        if (r.outcome == key_outcome::ignored || r.outcome == key_outcome::bell) {
            EXPECT_EQ(entry.text, "abc");
            EXPECT_EQ(entry.cursor, 1u);
        }
    }
}

TEST(line_editor, a_full_entry_refuses_what_would_lengthen_it) {
    struct row {
        const char* name;
        std::string key;
        std::size_t cursor;
        bool insert;
        key_outcome outcome;
    };
    // With 255 characters, cursor 255 is the end, so typing or moving right there would need one
    // more. A tab from 248 would reach 256 and is refused as a whole, while one from 8 reaches 16
    // and just overwrites.
    const row table[] = {
        {"character at the end", "b", 255, false, key_outcome::bell},
        {"character inserted", "b", 0, true, key_outcome::bell},
        {"character over one", "b", 0, false, key_outcome::edited},
        {"right at the end", key_right, 255, false, key_outcome::bell},
        {"right inside", key_right, 3, false, key_outcome::edited},
        {"tab at the end", key_tab, 255, false, key_outcome::bell},
        {"tab over the last 8", key_tab, 248, false, key_outcome::bell},  // 256th character
        {"tab over characters", key_tab, 8, false, key_outcome::edited},
        {"tab inserted", key_tab, 8, true, key_outcome::bell},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.name);
        line_entry entry{std::string(255, 'a'), r.cursor, r.insert};
        EXPECT_EQ(apply_key(entry, r.key), r.outcome);
        // The size holds for the edited rows too, since overwriting and moving inside the text do
        // not lengthen it.
        EXPECT_EQ(entry.text.size(), 255u);
    }
}

TEST(line_editor, tab_counts_characters_of_the_entry) {
    struct row {
        std::size_t cursor;
        std::size_t after;
    };
    // The next stop is (cursor / 8 + 1) * 8: 7 gives 8, while 8 is already on a stop and gives 16.
    // From 247 the tab reaches 248, the last stop within 255 characters.
    const row table[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {247, 248}};
    for (const row& r : table) {
        SCOPED_TRACE(testing::Message() << "cursor " << r.cursor);
        // The text is as long as the cursor position, so the tab starts at the end and has to
        // append its blanks.
        line_entry entry{std::string(r.cursor, 'a'), r.cursor, false};
        ASSERT_TRUE(type_tab(entry));
        EXPECT_EQ(entry.cursor, r.after);
        EXPECT_EQ(entry.text, std::string(r.cursor, 'a') + std::string(r.after - r.cursor, ' '));
    }
}

}  // namespace
}  // namespace korvat
