/*
 * Feeds a key_decoder the bytes that terminals send and checks the DOS keys it hands back, each as
 * a string: one nonzero byte for a plain key, or a zero byte and a nonzero code for an extended
 * one. Bytes go in through feed(), finished keys queue up, and drain() empties that queue.
 * waiting() tells that the bytes so far may still grow into something longer; timeout() then
 * settles them as they stand, and reset() drops them with the queue. The time limit is played by
 * calling timeout() directly, so no test depends on a clock. The tests go from whole sequences to
 * split, unfinished, unknown and random input.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/key_codes.h"

namespace korvat {
namespace {

using keys = std::vector<std::string>;

// Takes the decoder by reference and removes only finished keys. A partial sequence stays inside
// it, so a test can drain, then feed more or call timeout() on the same decoder.
keys drain(key_decoder& decoder) {
    keys result;
    while (decoder.has_key()) result.push_back(decoder.next_key());
    return result;
}

// For input that settles itself by its last byte: timeout() is not called, so bytes still pending
// at the end would give no key and go unnoticed here. Tests that care about the pending state keep
// their own decoder and ask waiting().
keys decode(std::string_view bytes) {
    // Made without a charset, the decoder is expected to read typed bytes above 7Fh as UTF-8; the
    // charset tests pass an encoding instead.
    key_decoder decoder;
    decoder.feed(bytes);
    return drain(decoder);
}

// family and key only label a failure; the decoder is not told which terminal is sending. All rows
// therefore share one reading of each sequence, and a new row must not give known bytes a second
// meaning.
struct sequence_case {
    const char* family;
    const char* key;
    std::string bytes;
    // A std::string because an extended key starts with a zero byte, at which a comparison of C
    // strings would stop.
    std::string dos;
};

// Puts ESC [ in front, so csi("1;5D") is the six bytes 1B 5B 31 3B 35 44. The Linux console's F1,
// csi("[A"), thus has two brackets after the ESC.
std::string csi(std::string_view rest) { return "\x1b[" + std::string(rest); }
// Puts ESC O in front, as cursor keys do in application mode: ss3("A") is 1B 4F 41 and has to read
// as the same Up as csi("A").
std::string ss3(std::string_view rest) { return "\x1bO" + std::string(rest); }

// One row per cell of the key table: what each terminal sends, what DOS reads.
// Laid out by hand, as a table.
// clang-format off
const sequence_case sequences[] = {
    {"xterm", "Up", csi("A"), extended_key(72)},          {"xterm", "Up app", ss3("A"), extended_key(72)},
    {"xterm", "Down", csi("B"), extended_key(80)},        {"xterm", "Down app", ss3("B"), extended_key(80)},
    {"xterm", "Right", csi("C"), extended_key(77)},       {"xterm", "Right app", ss3("C"), extended_key(77)},
    {"xterm", "Left", csi("D"), extended_key(75)},        {"xterm", "Left app", ss3("D"), extended_key(75)},
    {"xterm", "Home", csi("H"), extended_key(71)},        {"xterm", "Home app", ss3("H"), extended_key(71)},
    {"xterm", "Home pc-edit", csi("1~"), extended_key(71)},
    {"xterm", "End", csi("F"), extended_key(79)},         {"xterm", "End app", ss3("F"), extended_key(79)},
    {"xterm", "End pc-edit", csi("4~"), extended_key(79)},
    {"xterm", "Insert", csi("2~"), extended_key(82)},     {"xterm", "Delete", csi("3~"), extended_key(83)},
    {"xterm", "Page Up", csi("5~"), extended_key(73)},    {"xterm", "Page Down", csi("6~"), extended_key(81)},
    {"xterm", "F1", ss3("P"), extended_key(59)},          {"xterm", "F1 old", csi("11~"), extended_key(59)},
    {"xterm", "F2", ss3("Q"), extended_key(60)},          {"xterm", "F2 old", csi("12~"), extended_key(60)},
    {"xterm", "F3", ss3("R"), extended_key(61)},          {"xterm", "F3 old", csi("13~"), extended_key(61)},
    {"xterm", "F4", ss3("S"), extended_key(62)},          {"xterm", "F4 old", csi("14~"), extended_key(62)},
    {"xterm", "F5", csi("15~"), extended_key(63)},        {"xterm", "F6", csi("17~"), extended_key(64)},
    {"xterm", "F7", csi("18~"), extended_key(65)},        {"xterm", "F8", csi("19~"), extended_key(66)},
    {"xterm", "F9", csi("20~"), extended_key(67)},        {"xterm", "F10", csi("21~"), extended_key(68)},
    {"xterm", "F11", csi("23~"), extended_key(133)},      {"xterm", "F12", csi("24~"), extended_key(134)},
    {"xterm", "Ctrl-Left", csi("1;5D"), extended_key(115)},
    {"xterm", "Ctrl-Left modifyCursorKeys=1", csi("5D"), extended_key(115)},
    {"xterm", "Ctrl-Left modifyCursorKeys=0", ss3("5D"), extended_key(115)},
    {"xterm", "Ctrl-Left modifyCursorKeys=3", csi(">1;5D"), extended_key(115)},
    {"xterm", "Ctrl-Right", csi("1;5C"), extended_key(116)},
    {"xterm", "Ctrl-Home", csi("1;5H"), extended_key(119)},
    {"xterm", "Ctrl-End", csi("1;5F"), extended_key(117)},
    {"xterm", "Alt+x", "\x1bx", extended_key(45)},        {"xterm", "Enter", "\r", "\r"},
    {"xterm", "Backspace 7F", "\x7f", "\b"},              {"xterm", "Backspace 08", "\b", "\b"},
    {"xterm", "Tab", "\t", "\t"},                         {"xterm", "Shift-Tab", csi("Z"), extended_key(15)},
    {"xterm", "Ctrl-C", "\x03", "\x03"},

    {"tmux", "Up", csi("A"), extended_key(72)},           {"tmux", "Down", ss3("B"), extended_key(80)},
    {"tmux", "Right", csi("C"), extended_key(77)},        {"tmux", "Left", csi("D"), extended_key(75)},
    {"tmux", "Home", csi("1~"), extended_key(71)},        {"tmux", "End", csi("4~"), extended_key(79)},
    {"tmux", "Insert", csi("2~"), extended_key(82)},      {"tmux", "Delete", csi("3~"), extended_key(83)},
    {"tmux", "Page Up", csi("5~"), extended_key(73)},     {"tmux", "Page Down", csi("6~"), extended_key(81)},
    {"tmux", "F1", ss3("P"), extended_key(59)},           {"tmux", "F2", ss3("Q"), extended_key(60)},
    {"tmux", "F3", ss3("R"), extended_key(61)},           {"tmux", "F4", ss3("S"), extended_key(62)},
    {"tmux", "F5", csi("15~"), extended_key(63)},         {"tmux", "F10", csi("21~"), extended_key(68)},
    {"tmux", "F11", csi("23~"), extended_key(133)},       {"tmux", "F12", csi("24~"), extended_key(134)},
    {"tmux", "Ctrl-Left", csi("1;5D"), extended_key(115)},
    {"tmux", "Ctrl-Right", csi("1;5C"), extended_key(116)},
    {"tmux", "Ctrl-Home", csi("1;5H"), extended_key(119)},
    {"tmux", "Ctrl-End", csi("1;5F"), extended_key(117)},
    {"tmux", "Alt+a", "\x1b" "a", extended_key(30)},      {"tmux", "Enter", "\r", "\r"},
    {"tmux", "Backspace", "\x7f", "\b"},                  {"tmux", "Tab", "\t", "\t"},
    {"tmux", "Shift-Tab", csi("Z"), extended_key(15)},    {"tmux", "Ctrl-C", "\x03", "\x03"},
    {"tmux", "keypad Enter", "\n", "\r"},                {"alacritty", "keypad Enter", "\n", "\r"},

    {"linux", "Up", csi("A"), extended_key(72)},          {"linux", "Down", csi("B"), extended_key(80)},
    {"linux", "Right", csi("C"), extended_key(77)},       {"linux", "Left", csi("D"), extended_key(75)},
    {"linux", "Home", csi("1~"), extended_key(71)},       {"linux", "End", csi("4~"), extended_key(79)},
    {"linux", "Insert", csi("2~"), extended_key(82)},     {"linux", "Delete", csi("3~"), extended_key(83)},
    {"linux", "Page Up", csi("5~"), extended_key(73)},    {"linux", "Page Down", csi("6~"), extended_key(81)},
    {"linux", "F1", csi("[A"), extended_key(59)},         {"linux", "F2", csi("[B"), extended_key(60)},
    {"linux", "F3", csi("[C"), extended_key(61)},         {"linux", "F4", csi("[D"), extended_key(62)},
    {"linux", "F5", csi("[E"), extended_key(63)},         {"linux", "F6", csi("17~"), extended_key(64)},
    {"linux", "F11", csi("23~"), extended_key(133)},      {"linux", "F12", csi("24~"), extended_key(134)},
    {"linux", "Alt+m", "\x1bm", extended_key(50)},        {"linux", "Enter", "\r", "\r"},
    {"linux", "Backspace", "\x7f", "\b"},                 {"linux", "Tab", "\t", "\t"},
    {"linux", "Shift-Tab", "\x1b\t", extended_key(15)},   {"linux", "Ctrl-C", "\x03", "\x03"},

    {"rxvt", "Up", csi("A"), extended_key(72)},           {"rxvt", "Down", ss3("B"), extended_key(80)},
    {"rxvt", "Right", csi("C"), extended_key(77)},        {"rxvt", "Left", ss3("D"), extended_key(75)},
    {"rxvt", "Home", csi("7~"), extended_key(71)},        {"rxvt", "End", csi("8~"), extended_key(79)},
    {"rxvt", "Insert", csi("2~"), extended_key(82)},      {"rxvt", "Delete", csi("3~"), extended_key(83)},
    {"rxvt", "Page Up", csi("5~"), extended_key(73)},     {"rxvt", "Page Down", csi("6~"), extended_key(81)},
    {"rxvt", "F1", csi("11~"), extended_key(59)},         {"rxvt", "F4", csi("14~"), extended_key(62)},
    {"rxvt", "F5", csi("15~"), extended_key(63)},         {"rxvt", "F10", csi("21~"), extended_key(68)},
    {"rxvt", "F11", csi("23~"), extended_key(133)},       {"rxvt", "F12", csi("24~"), extended_key(134)},
    {"rxvt", "Ctrl-Left", ss3("d"), extended_key(115)},   {"rxvt", "Ctrl-Right", ss3("c"), extended_key(116)},
    {"rxvt", "Ctrl-Home", csi("7^"), extended_key(119)},  {"rxvt", "Ctrl-End", csi("8^"), extended_key(117)},
    {"rxvt", "Alt+z", "\x1bz", extended_key(44)},         {"rxvt", "Enter", "\r", "\r"},
    {"rxvt", "Backspace", "\b", "\b"},                    {"rxvt", "Tab", "\t", "\t"},
    {"rxvt", "Shift-Tab", csi("Z"), extended_key(15)},    {"rxvt", "Ctrl-C", "\x03", "\x03"},

    // st outside keypad application mode, and in it where it differs.
    {"st", "Up", csi("A"), extended_key(72)},             {"st", "Down", csi("B"), extended_key(80)},
    {"st", "Right", csi("C"), extended_key(77)},          {"st", "Left", csi("D"), extended_key(75)},
    {"st", "Home", csi("H"), extended_key(71)},           {"st", "Home app", csi("1~"), extended_key(71)},
    {"st", "End", csi("4~"), extended_key(79)},
    {"st", "Insert", csi("4h"), extended_key(82)},        {"st", "Insert app", csi("2~"), extended_key(82)},
    {"st", "Delete", csi("P"), extended_key(83)},         {"st", "Delete app", csi("3~"), extended_key(83)},
    {"st", "Page Up", csi("5~"), extended_key(73)},       {"st", "Page Down", csi("6~"), extended_key(81)},
    {"st", "F1", ss3("P"), extended_key(59)},             {"st", "F5", csi("15~"), extended_key(63)},
    {"st", "F12", csi("24~"), extended_key(134)},
    {"st", "Ctrl-Left", csi("1;5D"), extended_key(115)},  {"st", "Ctrl-Right", csi("1;5C"), extended_key(116)},
    {"st", "Ctrl-End", csi("J"), extended_key(117)},      {"st", "Ctrl-End app", csi("1;5F"), extended_key(117)},
    {"st", "Ctrl-Home, as Home", csi("H"), extended_key(71)},
    {"st", "Ctrl-Insert app", csi("2;5~"), extended_key(146)},
    {"st", "Shift-Delete", csi("2K"), extended_key(83)},  {"st", "Shift-Insert", csi("4l"), extended_key(82)},
    {"st", "Shift-Home", csi("2J"), extended_key(71)},    {"st", "Shift-End", csi("K"), extended_key(79)},
    {"st", "Alt+x", "\x1bx", extended_key(45)},           {"st", "Enter", "\r", "\r"},
    {"st", "Backspace", "\x7f", "\b"},                    {"st", "Tab", "\t", "\t"},
    {"st", "Shift-Tab", csi("Z"), extended_key(15)},      {"st", "Ctrl-C", "\x03", "\x03"},

    // The SCO-style consoles (cons25, putty-sco), where st's Ctrl-Insert
    // gives way to their Insert.
    {"sco", "Insert", csi("L"), extended_key(82)},        {"sco", "Home", csi("H"), extended_key(71)},
    {"sco", "End", csi("F"), extended_key(79)},

    // The keypad of a terminal left in keypad application mode.
    {"keypad", "Enter", ss3("M"), "\r"},                  {"keypad", "0", ss3("p"), "0"},
    {"keypad", "5", ss3("u"), "5"},                       {"keypad", "9", ss3("y"), "9"},
    {"keypad", "*", ss3("j"), "*"},                       {"keypad", "+", ss3("k"), "+"},
    {"keypad", ",", ss3("l"), ","},                       {"keypad", "-", ss3("m"), "-"},
    {"keypad", ".", ss3("n"), "."},                       {"keypad", "/", ss3("o"), "/"},
    {"keypad", "=", ss3("X"), "="},

    // The other DOS codes, where a terminal sends the key at all.
    {"other", "Shift-F1", csi("1;2P"), extended_key(84)}, {"other", "Shift-F10", csi("21;2~"), extended_key(93)},
    {"other", "Shift-F11", csi("23;2~"), extended_key(135)},
    {"other", "Shift-F12", csi("24;2~"), extended_key(136)},
    {"other", "Ctrl-F1", csi("1;5P"), extended_key(94)},  {"other", "Ctrl-F10", csi("21;5~"), extended_key(103)},
    {"other", "Ctrl-F11", csi("23;5~"), extended_key(137)},
    {"other", "Ctrl-F12", csi("24;5~"), extended_key(138)},
    {"other", "Alt-F1", csi("1;3P"), extended_key(104)},  {"other", "Alt-F10", csi("21;3~"), extended_key(113)},
    {"other", "Alt-F11", csi("23;3~"), extended_key(139)},
    {"other", "Alt-F12", csi("24;3~"), extended_key(140)},
    {"other", "Ctrl-PgUp", csi("5;5~"), extended_key(132)},
    {"other", "Ctrl-PgUp rxvt", csi("5^"), extended_key(132)},
    {"other", "Ctrl-PgDn", csi("6;5~"), extended_key(118)},
    {"other", "Ctrl-Up", csi("1;5A"), extended_key(141)}, {"other", "Ctrl-Up rxvt", ss3("a"), extended_key(141)},
    {"other", "Ctrl-Down", csi("1;5B"), extended_key(145)},
    {"other", "Ctrl-Ins", csi("2;5~"), extended_key(146)},
    {"other", "Ctrl-Del", csi("3;5~"), extended_key(147)},
    {"other", "Ctrl-Del rxvt", csi("3^"), extended_key(147)},
    {"other", "Ctrl-Shift-Del rxvt", csi("3@"), extended_key(147)},
    {"other", "Alt-Home", csi("1;3H"), extended_key(151)},
    {"other", "Alt-Up", csi("1;3A"), extended_key(152)},
    {"other", "Alt-PgUp", csi("5;3~"), extended_key(153)},
    {"other", "Alt-Left", csi("1;3D"), extended_key(155)},
    {"other", "Meta-Left", csi("1;9D"), extended_key(155)},
    {"other", "Alt-Right", csi("1;3C"), extended_key(157)},
    {"other", "Alt-End", csi("1;3F"), extended_key(159)},
    {"other", "Ctrl-Alt-End", csi("1;7F"), extended_key(159)},
    {"other", "Alt-Down", csi("1;3B"), extended_key(160)},
    {"other", "Alt-PgDn", csi("6;3~"), extended_key(161)},
    {"other", "Alt-Ins", csi("2;3~"), extended_key(162)},
    {"other", "Alt-Del", csi("3;3~"), extended_key(163)},
    {"other", "Alt-1", "\x1b" "1", extended_key(120)},    {"other", "Alt-9", "\x1b" "9", extended_key(128)},
    {"other", "Alt-0", "\x1b" "0", extended_key(129)},    {"other", "Alt--", "\x1b-", extended_key(130)},
    {"other", "Alt-=", "\x1b=", extended_key(131)},       {"other", "Ctrl-Enter", "\n", "\r"},
    {"other", "Shift-Up", csi("1;2A"), extended_key(72)}, {"other", "Shift-Left rxvt", csi("d"), extended_key(75)},
    {"other", "Shift-Ins rxvt", csi("2$"), extended_key(82)},
    {"other", "Shift-F3 rxvt", csi("25~"), extended_key(86)},
    {"other", "Shift-F10 rxvt", csi("34~"), extended_key(93)},
    {"other", "Ctrl-Shift-F3 rxvt", csi("25^"), extended_key(96)},
};
// clang-format on

TEST(key_decoder, sends_of_each_terminal_read_as_dos_keys) {
    // No row gets a timeout, so each sequence must be recognised by its last byte alone. A
    // sequence that is also the start of a longer one, such as ESC [ M, cannot be a row here and
    // has a test of its own.
    for (const sequence_case& c : sequences) {
        SCOPED_TRACE(std::string(c.family) + " " + c.key);
        // A new decoder per row keeps bytes left over from a failing row out of the next one.
        key_decoder decoder;
        decoder.feed(c.bytes);
        // Comparing the whole list also catches surplus keys, for instance the tail of a sequence
        // read as typed characters.
        EXPECT_EQ(drain(decoder), keys{c.dos});
        // Had the decoder still been waiting, the user's next key could be taken as part of this
        // one.
        EXPECT_FALSE(decoder.waiting());
    }
}

TEST(key_decoder, alt_letters_follow_the_keyboard_rows) {
    // Indexed by the letter's distance from 'a'. The codes run along the keyboard rows, not the
    // alphabet: Q to P are 16 to 25, A to L 30 to 38, Z to M 44 to 50. So 'q', index 16, happens
    // to be 16, while 'a', index 0, is 30.
    const int scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (int i = 0; i < 26; ++i) {
        // Shift makes no difference to an Alt key: ESC a and ESC A both give code 30.
        for (char letter : {static_cast<char>('a' + i), static_cast<char>('A' + i)}) {
            SCOPED_TRACE(letter);
            key_decoder decoder;
            decoder.feed(std::string("\x1b") + letter);
            // Capital P is held back in the same way, since ESC P opens a DCS string. For letters
            // that are settled already the call must add nothing.
            decoder.timeout();  // ESC O may yet become SS3
            EXPECT_EQ(drain(decoder), keys{extended_key(static_cast<unsigned char>(scan[i]))});
        }
    }
}

TEST(key_decoder, printable_bytes_are_keys_of_their_own) {
    // Digits and '~' occur inside escape sequences too, but with no ESC before them they are plain
    // keys.
    EXPECT_EQ(decode("aZ 9~"), (keys{"a", "Z", " ", "9", "~"}));
    // Control bytes pass through unchanged, unlike 7Fh and the line feed, which the table above
    // turns into backspace and Enter.
    EXPECT_EQ(decode(std::string("\x01\x1a\x1c", 3)), (keys{"\x01", "\x1a", "\x1c"}));
    // A zero byte passed on as it is would look like the first half of an extended key, so it
    // becomes extended code 3. The string is built by count because a literal would end at the
    // zero.
    EXPECT_EQ(decode(std::string(1, '\0')), keys{extended_key(3)});
}

// ESC is both a key and the first byte of other keys' sequences. Only the absence of further bytes
// can tell the two apart.
TEST(key_decoder, lone_escape_is_esc_only_after_the_timeout) {
    key_decoder decoder;
    decoder.feed("\x1b");
    // Pending and finished are separate states: the caller sees that a timeout is due although
    // there is no key to fetch yet.
    EXPECT_TRUE(decoder.waiting());
    EXPECT_FALSE(decoder.has_key());
    decoder.timeout();
    EXPECT_EQ(drain(decoder), keys{"\x1b"});
    EXPECT_FALSE(decoder.waiting());
}

// A second ESC cannot continue the first, so the first is settled as the Esc key. The second may
// still open a sequence and has to wait.
TEST(key_decoder, escape_escape_gives_esc_at_once_and_waits_on_the_second) {
    key_decoder decoder;
    decoder.feed("\x1b\x1b");
    EXPECT_EQ(drain(decoder), keys{"\x1b"});
    EXPECT_TRUE(decoder.waiting());
    decoder.timeout();
    EXPECT_EQ(drain(decoder), keys{"\x1b"});
    // The bytes are 1B 1B 5B 41. The first ESC is a key, and the other three form Up, code 72,
    // with no timeout needed because 'A' ends the sequence.
    decoder.feed("\x1b\x1b[A");  // Esc, then Up
    EXPECT_EQ(drain(decoder), (keys{"\x1b", extended_key(72)}));
}

// A read from a terminal may end in the middle of a key, so the decoder has to carry its state
// from one feed() to the next.
TEST(key_decoder, sequence_split_across_feeds_is_one_key) {
    key_decoder decoder;
    for (std::string_view part : {"\x1b", "[", "1;", "5", "D"}) {
        // Checked before each part goes in, so none of the prefixes up to ESC [ 1 ; 5 may have
        // produced a key. The final 'D' is judged by the drain after the loop.
        EXPECT_FALSE(decoder.has_key());
        decoder.feed(part);
    }
    EXPECT_EQ(drain(decoder), keys{extended_key(115)});
    // The same holds for UTF-8: C3 A9 is U+00E9, which is byte 82h in the code page, even when its
    // two bytes arrive apart.
    decoder.feed("\xc3");
    decoder.feed("\xa9");
    EXPECT_EQ(drain(decoder), keys{"\x82"});
}

// Alt with these control keys has no code of its own here, so ESC is given back as a key and the
// control byte follows. ESC with Tab is different: the table reads it as Shift-Tab.
TEST(key_decoder, escape_with_a_control_key_is_esc_then_that_key) {
    EXPECT_EQ(decode("\x1b\r"), (keys{"\x1b", "\r"}));
    EXPECT_EQ(decode("\x1b\x03"), (keys{"\x1b", "\x03"}));
    // The byte after the ESC is still translated as usual, so 7Fh comes out as backspace, 08h.
    EXPECT_EQ(decode("\x1b\x7f"), (keys{"\x1b", "\b"}));
}

// ESC O and ESC [ are what Alt sends with those characters, but also the openings of longer
// sequences. The timeout decides for Alt: O gives code 24, and '[' gives nothing.
TEST(key_decoder, timeout_tells_alt_o_and_alt_bracket_from_ss3_and_csi) {
    key_decoder decoder;
    decoder.feed("\x1bO");
    EXPECT_TRUE(decoder.waiting());
    decoder.timeout();
    EXPECT_EQ(drain(decoder), keys{extended_key(24)});
    decoder.feed("\x1b[");
    decoder.timeout();  // Alt-[ has no DOS code
    // Were the '[' still pending, this 'x' would be swallowed as the end of a CSI sequence.
    decoder.feed("x");
    EXPECT_EQ(drain(decoder), keys{"x"});
}

// Each case puts an ordinary key behind the unknown sequence, or cuts the sequence short with one.
// ESC [ 1 ; 5 followed by ESC [ A drops the unfinished part and gives Up. The parameter of a
// hundred digits, too long for an integer type, must still end at its '~' and leave the 'f' alone.
TEST(key_decoder, unknown_sequences_vanish_without_eating_the_next_key) {
    // clang-format off
    const std::pair<std::string, keys> cases[] = {
        {csi("99~") + "a", keys{"a"}},
        {csi("12;40R") + "b", keys{"b"}},         // a cursor report, not Shift-F3
        {csi("?1;2c") + "c", keys{"c"}},          // a device attributes reply
        {csi("<0;3;4M") + "d", keys{"d"}},        // a mouse report
        {csi("E") + ss3("E") + "e", keys{"e"}},   // keypad 5, in both modes
        {csi("1;5") + "\x03", keys{"\x03"}},      // a control byte ends the sequence
        {csi("1;5") + csi("A"), keys{extended_key(72)}},
        {csi(std::string(100, '1') + "~") + "f", keys{"f"}},
        {csi("[Z") + "g", keys{"g"}},
        {"\x1b;h", keys{"h"}},                    // Alt with no DOS code
    };
    // clang-format on
    for (const auto& [bytes, expected] : cases) {
        // Leaves out the leading ESC, with which each case begins, so that the message does not
        // open with a live escape sequence. An empty case would make substr(1) throw.
        SCOPED_TRACE(bytes.substr(1));
        EXPECT_EQ(decode(bytes), expected);
    }
}

// Reports, replies and strings a terminal may send unasked: none of their
// bytes is typed, and the key behind them counts.
TEST(key_decoder, sequences_that_are_no_keys_are_swallowed_whole) {
    // clang-format off
    const std::pair<std::string, keys> cases[] = {
        {csi("M") + " !!" + "a", keys{"a"}},                         // X10 mouse press
        {csi("M") + "#\x7f\x1b" + "b", keys{"b"}},                   // X10 with any bytes
        {csi("<0;3;4m") + "c", keys{"c"}},                           // SGR mouse release
        {"\x1b]11;rgb:0000/0000/0000\x07" "d", keys{"d"}},          // OSC ended by BEL
        {"\x1b]0;title\x1b\\" "e", keys{"e"}},                      // OSC ended by ST
        {"\x1bP1$r0m\x1b\\" "f", keys{"f"}},                        // DCS reply
        {"\x1b_app\x1b\\" "g", keys{"g"}},                          // APC
        {"\x1b^pm\x1b\\" "h", keys{"h"}},                           // PM
        {"\x1b]52;c;YWJj\r", keys{"\r"}},                          // cut short by Enter
        {"\x1b]0;x\x1b[A", keys{extended_key(72)}},                     // cut short by a key
        {"\x1b(B" "i", keys{"i"}},                                  // ESC with an intermediate
        {"\x1b#8" "j", keys{"j"}},
        {"\x1b (\x03", keys{"\x03"}},                              // a control byte ends it
        {csi("?2004;1$y") + "k", keys{"k"}},                         // a mode report
        {csi("200~") + "pasted" + csi("201~"), keys{"p", "a", "s", "t", "e", "d"}},
    };
    // clang-format on
    for (const auto& [bytes, expected] : cases) {
        // PrintToString writes control bytes as escapes; printed raw, these strings could act on
        // the terminal that shows the failure.
        SCOPED_TRACE(testing::PrintToString(bytes));
        key_decoder decoder;
        // The three bytes after ESC [ M are counted, not interpreted, so the ESC in "#\x7f\x1b" is
        // mouse data and opens nothing. Inside an OSC string an ESC may start the closing ESC \,
        // but when '[' follows it, the string is dropped and a new key begins: ESC [ A there gives
        // Up.
        decoder.feed(bytes);
        EXPECT_EQ(drain(decoder), expected);
        // Each sequence must be closed by its own end or by the byte that cuts it short. A decoder
        // still inside a string would go on swallowing what the user types.
        EXPECT_FALSE(decoder.waiting());
    }
}

// st's Ctrl-Del and an X10 mouse report begin alike; a report comes whole.
TEST(key_decoder, csi_m_alone_is_ctrl_del_after_the_timeout) {
    // One decoder serves both halves, which also shows that settling the short form leaves nothing
    // behind to disturb the report.
    key_decoder decoder;
    decoder.feed(csi("M"));
    EXPECT_TRUE(decoder.waiting());
    EXPECT_FALSE(decoder.has_key());
    // With none of the three report bytes there, the sequence is taken as the key, code 147.
    decoder.timeout();
    EXPECT_EQ(drain(decoder), keys{extended_key(147)});
    decoder.feed(csi("M") + " !!");  // a report: nothing at the timeout
    decoder.timeout();
    decoder.feed("a");
    // The queue was not drained after the report, so a Ctrl-Del wrongly made by the second timeout
    // would show up here in front of the 'a'.
    EXPECT_EQ(drain(decoder), keys{"a"});
}

// An opening with nothing behind it can still be an Alt key, so ESC P becomes code 25. Once
// content has followed, as in ESC ] 0 ; c u t, it is no key, and the timeout discards it. ESC [ M
// goes the same way: alone it is Ctrl-Del, with one report byte it is nothing.
TEST(key_decoder, string_introducer_alone_is_alt_after_the_timeout) {
    // clang-format off
    const std::pair<std::string, keys> cases[] = {
        {"\x1bP", keys{extended_key(25)}},  // Alt-P
        {"\x1b]", keys{}},              // Alt-] has no DOS code
        {"\x1b]0;cut", keys{}},
        {"\x1b(", keys{}},
        {csi("M") + "!", keys{}},
    };
    // clang-format on
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        key_decoder decoder;
        decoder.feed(bytes);
        // Without this check, a decoder that threw the opening away at once would pass the cases
        // that expect no key.
        EXPECT_TRUE(decoder.waiting());
        decoder.timeout();
        EXPECT_EQ(drain(decoder), expected);
        EXPECT_FALSE(decoder.waiting());
        // Shows that the timeout really left the sequence. After ESC [ M ! two report bytes are
        // outstanding, and a decoder still counting would take the 'z' as one of them.
        decoder.feed("z");
        EXPECT_EQ(drain(decoder), keys{"z"});
    }
}

// A character needs a byte in the code page, and that byte must not mean a control key: U+263A is
// the glyph of byte 1, which a program would read as Ctrl-A, so it is dropped. Malformed input
// gives nothing either, but a byte that breaks off a sequence is read afresh: C3 followed by 'd'
// still gives 'd'.
TEST(key_decoder, typed_utf8_becomes_the_code_page_byte_or_nothing) {
    // clang-format off
    const std::pair<std::string, keys> cases[] = {
        {"\xc3\xa9", keys{"\x82"}},               // e acute
        {"\xe2\x94\x80", keys{"\xc4"}},           // box drawing horizontal
        {"\xc3\x9f", keys{"\xe1"}},               // sharp s
        {"\xe2\x82\xac" "a", keys{"a"}},          // euro sign: no byte
        {"\xe2\x98\xba" "a", keys{"a"}},          // the glyph of byte 1 would be Ctrl-A
        {"\xff\x80\xc0\xaf" "b", keys{"b"}},      // invalid and overlong
        {"\xed\xa0\x80" "c", keys{"c"}},          // a surrogate
        {"\xc3" "d", keys{"d"}},                  // cut short
        {"\x1b\xc3\xa9" "e", keys{"e"}},          // Alt with a non-ASCII letter
    };
    // clang-format on
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(decode(bytes), expected);
    }
}

// A terminal of another charset sends a letter as its byte there.
TEST(key_decoder, typed_in_a_single_byte_charset_becomes_the_code_page_byte_or_nothing) {
    // expected is a list because a character without a code page byte yields no key at all; such
    // cases add a letter to show that input goes on behind it.
    struct charset_case {
        const char* charset;
        std::string bytes;
        keys expected;
    };
    // clang-format off
    const charset_case cases[] = {
        {"ISO-8859-1", "\xe9", keys{"\x82"}},         // e acute
        {"ISO-8859-1", "\xc9", keys{"\x90"}},         // E acute
        {"ISO-8859-1", "\xdf", keys{"\xe1"}},         // sharp s
        {"ISO-8859-1", "\xbd", keys{"\xab"}},         // one half
        {"ISO-8859-1", "\xa0", keys{"\xff"}},         // no-break space
        {"ISO-8859-1", "\xa4" "a", keys{"a"}},         // currency sign: no byte
        {"ISO-8859-1", "\xb6" "b", keys{"b"}},         // pilcrow: its byte 14h would be Ctrl-T
        {"ISO-8859-1", "\x9b" "c", keys{"c"}},         // 8-bit CSI, a C1 control
        {"ISO-8859-1", "\x1b\xe9" "d", keys{"d"}},     // Alt with a non-ASCII letter
        {"ISO-8859-15", "\xa4" "e", keys{"e"}},        // the euro sign there
        {"KOI8-R", "\xa0", keys{"\xcd"}},             // a double horizontal line there
        {"CP1252", "\x83" "f", keys{"f"}},             // f hook, among the C1 bytes
        {"ANSI_X3.4-1968", "\xe9" "g", keys{"g"}},
    };
    // clang-format on
    for (const charset_case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + testing::PrintToString(c.bytes));
        // The encoding tells the decoder how to read bytes above 7Fh. E9h is a whole letter in
        // ISO-8859-1 and becomes 82h, whereas in UTF-8 it would open a three-byte character.
        key_decoder decoder(glyph_encoding::for_charset(c.charset));
        decoder.feed(c.bytes);
        EXPECT_EQ(drain(decoder), c.expected);
        // In these charsets a high byte is complete in itself, so the decoder must not wait for
        // continuation bytes.
        EXPECT_FALSE(decoder.waiting());
    }
}

// Before the reset there are two finished keys, 'a' and 'b', and the open sequence ESC [ 1 ; in
// the decoder. Had the sequence survived, "5D" would complete it to Ctrl-Left, code 115; instead
// both characters count as typed.
TEST(key_decoder, reset_forgets_queue_and_partial_sequence) {
    key_decoder decoder;
    decoder.feed("ab\x1b[1;");
    decoder.reset();
    EXPECT_FALSE(decoder.waiting());
    decoder.feed("5D");
    EXPECT_EQ(drain(decoder), (keys{"5", "D"}));
}

// Checks only the form of the keys, not which ones they are, so it holds for any input, including
// sequences the tables do not list.
TEST(key_decoder, any_bytes_give_only_well_formed_keys) {
    // A fixed seed makes the engine repeat its numbers on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(437);
    // Bytes that sequences are made of, so that many near-sequences come up.
    const std::string alphabet =
        std::string("\x1b[O;~$^@0123456789ABCDHFPQRSZabcdM]<(_\\\x07\x7f\x08\r\t\x03\xc3\xa9\xe2\x94\x80\xff");
    for (int round = 0; round < 2000; ++round) {
        key_decoder decoder;
        std::string bytes;
        // Both bounds of the distribution are inclusive, hence the size minus one for the index.
        std::uniform_int_distribution<int> length(1, 12), pick(0, static_cast<int>(alphabet.size()) - 1);
        for (int i = length(random); i > 0; --i) bytes += alphabet[static_cast<std::size_t>(pick(random))];
        decoder.feed(bytes);
        // Random bytes often stop in the middle of a sequence. One timeout must settle whatever is
        // pending, and waiting() is false from then on.
        decoder.timeout();
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(decoder.waiting());
        for (const std::string& key : drain(decoder)) {
            // A lone zero byte is not allowed: a reader would take it as the prefix of an extended
            // key and swallow the next key as its code.
            bool one_byte = key.size() == 1 && key[0] != '\0';
            // The flag hides the function of the same name inside this loop. Its second byte must
            // not be zero; code 72, for example, is the pair 00 48.
            bool extended_key = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
            EXPECT_TRUE(one_byte || extended_key) << testing::PrintToString(key);
        }
    }
}

}  // namespace
}  // namespace korvat
