#include "console/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "console/key_codes.h"
#include "text/cp437.h"

namespace korvat {

namespace {

constexpr unsigned char escape = 0x1B;
constexpr std::size_t longest_parameters = 16;
constexpr int x10_report_bytes = 3;  // after CSI M

// The extended keys with their scan codes alone and with Shift, Ctrl, Alt.
struct key_codes {
    unsigned char normal, shift, ctrl, alt;
};
enum key_id { up, down, right, left, home, end, ins, del, page_up, page_down, f1 };

// F1 to F12 by their number from 0, from the first codes of their run.
constexpr key_codes function_key(int n) {
    const int in_run = n < 10 ? n : n - 10;
    const auto nth = [in_run](unsigned char first) { return static_cast<unsigned char>(first + in_run); };
    if (n < 10) return {nth(scan::f1), nth(scan::shift_f1), nth(scan::ctrl_f1), nth(scan::alt_f1)};
    return {nth(scan::f11), nth(scan::shift_f11), nth(scan::ctrl_f11), nth(scan::alt_f11)};
}

// Laid out by hand, as a table.
// clang-format off
constexpr std::array<key_codes, f1 + 12> codes = {{
    {scan::up, scan::up, scan::ctrl_up, scan::alt_up},
    {scan::down, scan::down, scan::ctrl_down, scan::alt_down},
    {scan::right, scan::right, scan::ctrl_right, scan::alt_right},
    {scan::left, scan::left, scan::ctrl_left, scan::alt_left},
    {scan::home, scan::home, scan::ctrl_home, scan::alt_home},
    {scan::end, scan::end, scan::ctrl_end, scan::alt_end},
    {scan::ins, scan::ins, scan::ctrl_ins, scan::alt_ins},
    {scan::del, scan::del, scan::ctrl_del, scan::alt_del},
    {scan::page_up, scan::page_up, scan::ctrl_page_up, scan::alt_page_up},
    {scan::page_down, scan::page_down, scan::ctrl_page_down, scan::alt_page_down},
    function_key(0), function_key(1), function_key(2), function_key(3), function_key(4), function_key(5),
    function_key(6), function_key(7), function_key(8), function_key(9), function_key(10), function_key(11),
}};
// clang-format on

// xterm's modifier parameter m: m - 1 is Shift 1, Alt 2, Ctrl 4, Meta 8.
// DOS has one code per key and state; Alt wins over Ctrl over Shift.
std::string with_modifier(int key, int modifier) {
    const key_codes& c = codes[static_cast<std::size_t>(key)];
    int bits = modifier - 1;
    if (bits & (2 | 8)) return extended_key(c.alt);
    if (bits & 4) return extended_key(c.ctrl);
    return extended_key((bits & 1) ? c.shift : c.normal);
}

// Keys ending in '~' by their first parameter. rxvt and the Linux console
// send Shift-F3 to Shift-F10 as 25 to 34; their Shift-F1/F2 collide with F11/F12.
struct tilde_key {
    int number, key;
    bool shifted;
};
// Laid out by hand, as a table.
// clang-format off
constexpr std::array<tilde_key, 28> tilde_keys = {{
    {1, home, false}, {2, ins, false}, {3, del, false}, {4, end, false},
    {5, page_up, false}, {6, page_down, false}, {7, home, false}, {8, end, false},
    {11, f1, false}, {12, f1 + 1, false}, {13, f1 + 2, false}, {14, f1 + 3, false},
    {15, f1 + 4, false}, {17, f1 + 5, false}, {18, f1 + 6, false}, {19, f1 + 7, false},
    {20, f1 + 8, false}, {21, f1 + 9, false}, {23, f1 + 10, false}, {24, f1 + 11, false},
    {25, f1 + 2, true}, {26, f1 + 3, true}, {28, f1 + 4, true}, {29, f1 + 5, true},
    {31, f1 + 6, true}, {32, f1 + 7, true}, {33, f1 + 8, true}, {34, f1 + 9, true},
}};
// clang-format on

std::optional<tilde_key> find_tilde_key(int number) {
    for (const auto& k : tilde_keys)
        if (k.number == number) return k;
    return std::nullopt;
}

std::optional<int> letter_key(unsigned char final_byte) {
    switch (final_byte) {
        case 'A': return up;
        case 'B': return down;
        case 'C': return right;
        case 'D': return left;
        case 'H': return home;
        case 'F': return end;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return f1 + (final_byte - 'P');
        default: return std::nullopt;
    }
}

// Semicolon-separated numbers; an empty one reads as 0. None on anything else.
std::optional<std::vector<int>> numbers(std::string_view text) {
    std::vector<int> result;
    if (text.empty()) return result;
    for (;;) {
        std::size_t end_of_number = std::min(text.find(';'), text.size());
        int value = 0;
        std::string_view digits = text.substr(0, end_of_number);
        if (!digits.empty()) {
            auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (error != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
        }
        result.push_back(value);
        if (end_of_number == text.size()) return result;
        text.remove_prefix(end_of_number + 1);
    }
}

// CSI n ~ with xterm's modifier as a second number, or rxvt's finals.
std::string decode_tilde(const std::vector<int>& n, unsigned char final_byte) {
    if (n.empty() || n.size() > 2) return {};
    auto key = find_tilde_key(n[0]);
    if (!key) return {};
    int modifier = n.size() == 2 ? n[1] : 1;
    if (final_byte == '$') modifier = 2;
    if (final_byte == '^') modifier = 5;
    if (final_byte == '@') modifier = 6;
    if (modifier < 1 || modifier > 16) return {};
    if (key->shifted) modifier = ((modifier - 1) | 1) + 1;
    return with_modifier(key->key, modifier);
}

// CSI or SS3 with a letter: nothing, the modifier alone (CSI 5D) or 1;m.
std::string decode_letter(bool ss3, const std::vector<int>& n, unsigned char final_byte) {
    if (n.size() > 2 || (n.size() == 2 && n[0] != 1)) return {};
    int modifier = n.empty() ? 1 : n.back();
    if (modifier == 0) modifier = 1;
    if (modifier > 16) return {};
    if (!ss3 && final_byte == 'Z') return modifier == 1 ? extended_key(scan::shift_tab) : std::string{};
    // rxvt: CSI a-d are Shift-arrows, SS3 a-d Ctrl-arrows.
    if (final_byte >= 'a' && final_byte <= 'd') return with_modifier(up + (final_byte - 'a'), ss3 ? 5 : 2);
    auto key = letter_key(final_byte);
    return key ? with_modifier(*key, modifier) : std::string{};
}

// st, outside keypad application mode, sends the VT editing functions that
// its keys would do (ECMA-48's DCH, IRM, ED and the like) instead of the
// PC-style forms; Shift with a key gives the key alone, as on DOS. Ctrl-Del,
// CSI M, shares its bytes with a mouse report and is told by the timeout.
// CSI L is Insert, as the SCO-style consoles send it (FreeBSD's cons25,
// PuTTY's SCO mode), rather than st's Ctrl-Insert, a key without a use here.
struct editing_function {
    std::string_view parameters;
    unsigned char final_byte;
    unsigned char scan_code;
};
// Laid out by hand, as a table.
// clang-format off
constexpr std::array<editing_function, 8> st_editing_functions = {{
    {"", 'P', scan::del},          // Delete (DCH)
    {"2", 'K', scan::del},         // Shift-Delete (EL 2)
    {"4", 'h', scan::ins},         // Insert (IRM set)
    {"4", 'l', scan::ins},         // Shift-Insert (IRM reset)
    {"", 'L', scan::ins},          // Insert of the SCO consoles; st's Ctrl-Insert (IL)
    {"", 'J', scan::ctrl_end},     // Ctrl-End (ED)
    {"", 'K', scan::end},          // Shift-End (EL)
    {"2", 'J', scan::home},        // Shift-Home (ED 2)
}};
// clang-format on

std::optional<unsigned char> st_editing_key(std::string_view parameters, unsigned char final_byte) {
    for (const auto& f : st_editing_functions)
        if (f.parameters == parameters && f.final_byte == final_byte) return f.scan_code;
    return std::nullopt;
}

// The keypad in application mode, where a terminal was left in it: SS3 M is
// its Enter, SS3 j to y and SS3 X its operators, point and digits.
std::string application_keypad_key(unsigned char final_byte) {
    if (final_byte == 'M') return "\r";
    if (final_byte == 'X') return "=";
    if (final_byte >= 'j' && final_byte <= 'y')
        return std::string(1, static_cast<char>("*+,-./0123456789"[final_byte - 'j']));
    return {};
}

// A finished CSI (or SS3) sequence: its key, or the empty text to drop it.
std::string decode_sequence(bool ss3, std::string_view parameters, unsigned char final_byte) {
    if (!ss3) {
        if (auto code = st_editing_key(parameters, final_byte)) return extended_key(*code);
    } else if (parameters.empty()) {
        std::string key = application_keypad_key(final_byte);
        if (!key.empty()) return key;
    }
    // xterm's modifyCursorKeys=3 marks its sequences with '>'; other private
    // markers belong to replies and mouse reports, which are no keys.
    if (!parameters.empty() && parameters.front() >= '<') {
        if (parameters.front() != '>') return {};
        parameters.remove_prefix(1);
    }
    auto n = numbers(parameters);
    if (!n) return {};
    bool tilde = final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
    if (tilde && !ss3) return decode_tilde(*n, final_byte);
    return decode_letter(ss3, *n, final_byte);
}

// Alt with a letter, digit, '-' or '='; the empty text for keys without one.
std::string alt_key(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') return extended_key(scan::alt_letters[byte - 'a']);
    if (byte >= 'A' && byte <= 'Z') return extended_key(scan::alt_letters[byte - 'A']);
    if (byte >= '1' && byte <= '9') return extended_key(static_cast<unsigned char>(scan::alt_1 + (byte - '1')));
    if (byte == '0') return extended_key(scan::alt_0);
    if (byte == '-') return extended_key(scan::alt_minus);
    if (byte == '=') return extended_key(scan::alt_equals);
    return {};
}

}  // namespace

void key_decoder::feed(std::string_view bytes) {
    for (char c : bytes) take(static_cast<unsigned char>(c));
}

void key_decoder::take(unsigned char byte) {
    switch (state_) {
        case state::ground: take_ground(byte); break;
        case state::escape: take_escape(byte); break;
        case state::csi:
        case state::csi_bracket:
        case state::ss3: take_sequence(byte); break;
        case state::utf8: take_utf8(byte); break;
        case state::mouse:
        case state::intermediate: take_ignored(byte); break;
        case state::string:
        case state::string_escape: take_string(byte); break;
    }
}

void key_decoder::take_ground(unsigned char byte) {
    if (byte == escape) {
        state_ = state::escape;
    } else if (byte == 0x7F || byte == 0x08) {
        emit("\b");  // Backspace sends either, by terminal and setting
    } else if (byte == 0x0A) {
        emit("\r");  // keypad Enter in tmux and alacritty, Ctrl-J, some Ctrl-Enters
    } else if (byte == 0x00) {
        emit(extended_key(scan::ctrl_2));  // Ctrl-@
    } else if (byte < 0x80) {
        emit(std::string(1, static_cast<char>(byte)));
    } else if (charset_.utf8()) {
        start_utf8(byte, false);
    } else {
        take_charset_byte(byte);
    }
}

void key_decoder::take_charset_byte(unsigned char byte) {
    if (auto cell = charset_.typed_cell(byte)) emit(std::string(1, static_cast<char>(*cell)));
}

void key_decoder::take_escape(unsigned char byte) {
    if (byte == escape) {
        emit("\x1b");  // the second ESC may begin a sequence of its own
        return;
    }
    to_ground();
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? state::csi : state::ss3;
    } else if (byte == ']' || byte == 'P' || byte == '^' || byte == '_') {
        state_ = state::string;
        string_introducer_ = byte;
        string_empty_ = true;
    } else if (byte >= 0x20 && byte <= 0x2F && byte != '-') {
        state_ = state::intermediate;
    } else if (byte == '\t') {
        emit(extended_key(scan::shift_tab));  // the Linux console's Shift-Tab
    } else if (byte < 0x20 || byte == 0x7F) {
        emit("\x1b");
        take_ground(byte);
    } else if (byte < 0x80) {
        std::string key = alt_key(byte);
        if (!key.empty()) emit(std::move(key));
    } else if (charset_.utf8()) {
        start_utf8(byte, true);  // Alt with a character that has no Alt code: dropped
    }
}

// rxvt ends a Shift sequence with "$", which ECMA-48 calls an intermediate.
bool key_decoder::is_rxvt_shift_final(unsigned char byte) const {
    return state_ == state::csi && byte == '$' && (parameters_.empty() || parameters_.front() < '<');
}

void key_decoder::take_sequence(unsigned char byte) {
    if (state_ == state::csi && byte == '[' && parameters_.empty()) {
        state_ = state::csi_bracket;  // the Linux console's F1 to F5
    } else if ((byte >= 0x40 && byte <= 0x7E) || is_rxvt_shift_final(byte)) {
        finish_sequence(byte);
    } else if (byte >= 0x20 && byte <= 0x3F) {
        if (parameters_.size() < longest_parameters)
            parameters_ += static_cast<char>(byte);
        else
            overlong_ = true;
    } else {
        // Not part of any sequence: drop what came so far, keep this key.
        to_ground();
        take_ground(byte);
    }
}

void key_decoder::finish_sequence(unsigned char final_byte) {
    state current = state_;
    std::string parameters = std::move(parameters_);
    bool too_long = overlong_;
    to_ground();
    if (too_long) return;
    if (current == state::csi && final_byte == 'M' && parameters.empty()) {
        state_ = state::mouse;  // X10: button, column and row follow as bytes
        mouse_bytes_left_ = x10_report_bytes;
        return;
    }
    if (current == state::csi_bracket) {
        if (parameters.empty() && final_byte >= 'A' && final_byte <= 'E')
            emit(with_modifier(f1 + (final_byte - 'A'), 1));
        return;
    }
    std::string key = decode_sequence(current == state::ss3, parameters, final_byte);
    if (!key.empty()) emit(std::move(key));
}

void key_decoder::start_utf8(unsigned char lead, bool after_escape) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_total_ = 1;
        code_point_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_total_ = 2;
        code_point_ = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_total_ = 3;
        code_point_ = lead & 0x07;
    } else {
        return;  // not a lead byte: dropped
    }
    continuation_left_ = continuation_total_;
    drop_character_ = after_escape;
    state_ = state::utf8;
}

void key_decoder::take_utf8(unsigned char byte) {
    if ((byte & 0xC0) != 0x80) {
        to_ground();
        take_ground(byte);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--continuation_left_ > 0) return;
    static constexpr std::array<char32_t, 4> least = {0, 0x80, 0x800, 0x10000};
    char32_t c = code_point_;
    bool valid =
        c >= least[static_cast<std::size_t>(continuation_total_)] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    bool drop = drop_character_;
    to_ground();
    if (!valid || drop) return;
    auto cp437 = cp437_byte(c);
    // The glyphs of the control bytes would read as control keys.
    if (cp437 && *cp437 >= 0x20 && *cp437 != 0x7F) emit(std::string(1, static_cast<char>(*cp437)));
}

// The rest of a mouse report, or of ESC with intermediates up to its final.
void key_decoder::take_ignored(unsigned char byte) {
    if (state_ == state::mouse) {
        if (--mouse_bytes_left_ == 0) to_ground();
        return;
    }
    if (byte >= 0x20 && byte <= 0x2F) return;
    to_ground();
    if (byte < 0x20 || byte > 0x7E) take_ground(byte);  // no final: a key of its own
}

// The body of an OSC, DCS, PM or APC string, which ends with BEL or ESC \.
void key_decoder::take_string(unsigned char byte) {
    if (state_ == state::string_escape) {
        to_ground();
        if (byte == '\\') return;
        state_ = state::escape;  // ESC without \ ends the string and begins anew
        if (byte != escape) take_escape(byte);
        return;
    }
    const bool was_empty = string_empty_;
    string_empty_ = false;
    if (byte == escape) {
        state_ = state::string_escape;
    } else if (byte == 0x07) {
        to_ground();
    } else if (byte < 0x20 || byte == 0x7F) {
        if (was_empty) end_empty_string();
        to_ground();
        take_ground(byte);
    }
}

// ESC P, ESC ] ... with nothing behind: Alt with that key, where it has one.
void key_decoder::end_empty_string() {
    std::string key = alt_key(string_introducer_);
    if (!key.empty()) emit(std::move(key));
}

void key_decoder::timeout() {
    state current = state_;
    bool bare = parameters_.empty();
    // A mouse report comes in one piece: CSI M alone is st's Ctrl-Del.
    if (current == state::mouse && mouse_bytes_left_ == x10_report_bytes) emit(extended_key(scan::ctrl_del));
    if (current == state::string && string_empty_) end_empty_string();
    to_ground();
    if (current == state::escape) emit("\x1b");
    if (current == state::ss3 && bare) emit(alt_key('O'));
}

std::string key_decoder::next_key() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void key_decoder::reset() {
    to_ground();
    keys_.clear();
}

void key_decoder::emit(std::string key) { keys_.push_back(std::move(key)); }

void key_decoder::to_ground() {
    state_ = state::ground;
    parameters_.clear();
    overlong_ = false;
    continuation_left_ = 0;
    drop_character_ = false;
    mouse_bytes_left_ = 0;
    string_introducer_ = 0;
    string_empty_ = true;
}

}  // namespace korvat
