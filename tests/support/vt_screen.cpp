/*
 * Models a terminal's screen as a grid of code points by running output bytes through a state
 * machine. feed passes each byte to take, which picks the handler for the current state; glyphs
 * end in put, and a CSI sequence is gathered in sequence_ until its final byte starts run_csi. The
 * state, the cursor and any half-read sequence stay between calls, so output may be fed in pieces
 * cut anywhere. Escape sequences the model does not know are recorded in unhandled_.
 */
#include "tests/support/vt_screen.h"

#include <algorithm>
#include <charconv>

namespace korvat::tests {

namespace {

constexpr char32_t replacement = 0xFFFD;

// The lead byte carries the high bits and each further byte six more: U+2500 becomes E2 94 80.
void append_utf8(char32_t c, std::string& out) {
    auto byte = [&](char32_t value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

// "12;5" as {12, 5}; an empty number reads as 0.
std::vector<int> numbers(std::string_view text) {
    std::vector<int> result;
    if (text.empty()) return result;
    for (;;) {
        // Without another semicolon find gives npos, which min turns into the rest of the text.
        std::size_t end = std::min(text.find(';'), text.size());
        int value = 0;
        // from_chars leaves value alone when it finds no digits, so ";5" gives {0, 5} and "12;"
        // gives {12, 0}.
        std::from_chars(text.data(), text.data() + end, value);
        result.push_back(value);
        if (end == text.size()) return result;
        text.remove_prefix(end + 1);
    }
}

// The VT100 line-drawing set for the bytes 5Fh to 7Eh, as xterm shows it.
constexpr std::u32string_view line_drawing_glyphs =
    U" \u25c6\u2592\u2409\u240c\u240d\u240a\u00b0\u00b1\u2424\u240b\u2518\u2510\u250c\u2514\u253c"
    U"\u23ba\u23bb\u2500\u23bc\u23bd\u251c\u2524\u2534\u252c\u2502\u2264\u2265\u03c0\u2260\u00a3\u00b7";

// A zero counts as missing, as terminals treat it for positions: both "CSI H" and "CSI 0;0H" mean
// row 1, column 1.
int number_or(const std::vector<int>& n, std::size_t index, int fallback) {
    return index < n.size() && n[index] != 0 ? n[index] : fallback;
}

}  // namespace

vt_screen::vt_screen() {
    for (auto& row : cells_) row.fill(U' ');
}

void vt_screen::feed(std::string_view bytes) {
    for (char c : bytes) take(static_cast<unsigned char>(c));
}

std::string vt_screen::line(int row) const {
    std::u32string_view cells(cells_[static_cast<std::size_t>(row - 1)].data(), columns);
    // In a blank row npos + 1 wraps to 0, which leaves an empty line.
    cells = cells.substr(0, cells.find_last_not_of(U' ') + 1);
    std::string text;
    for (char32_t c : cells) append_utf8(c, text);
    return text;
}

std::vector<std::string> vt_screen::lines() const {
    std::vector<std::string> all;
    for (int row = 1; row <= rows; ++row) all.push_back(line(row));
    return all;
}

std::string vt_screen::text() const {
    std::string joined;
    for (int row = 1; row <= rows; ++row)
        joined += (row < 10 ? " " : "") + std::to_string(row) + "|" + line(row) + "\n";
    return joined;
}

char32_t vt_screen::cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void vt_screen::take(unsigned char byte) {
    switch (state_) {
        case state::ground: take_ground(byte); break;
        case state::escape: take_escape(byte); break;
        case state::designate_g0: take_designation(byte); break;
        case state::csi: take_csi(byte); break;
        case state::utf8: take_utf8(byte); break;
    }
}

void vt_screen::take_ground(unsigned char byte) {
    switch (byte) {
        case 0x1B: state_ = state::escape; return;
        case '\a': ++bells_; return;
        case '\b':
            column_ = std::max(column_ - 1, 1);
            wrap_pending_ = false;
            return;
        case '\r':
            column_ = 1;
            wrap_pending_ = false;
            return;
        case '\n':
        case '\v':
        case '\f': line_feed(); return;
        // Stops stand at columns 1, 9, 17 and so on: from 1 or 8 the cursor goes to 9, from 9 to
        // 17. The last column is the limit.
        case '\t': column_ = std::min((column_ + 7) / 8 * 8 + 1, columns); return;
        default: break;
    }
    if (byte < 0x20 || byte == 0x7F) return;  // no glyph and no action here
    if (byte < 0x80) {
        // The set starts at 5Fh, so 'q' (71h) is glyph 18, the horizontal line U+2500. 7Fh has
        // already returned, which keeps the index inside the table.
        put(line_drawing_ && byte >= 0x5F ? line_drawing_glyphs[byte - 0x5F] : byte);
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        continuation_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        // The mask keeps the payload of the lead byte: 1Fh, 0Fh or 07h for one, two or three bytes
        // to come. E2 94 80 gives 2, then 94h, then 2500h.
        code_point_ = byte & (0x3F >> continuation_left_);
        state_ = state::utf8;
    } else {
        put(replacement);
    }
}

void vt_screen::take_utf8(unsigned char byte) {
    if ((byte & 0xC0) != 0x80) {
        put(replacement);
        // Set before the byte is taken again, because that may choose a new state: an ESC that
        // cuts a character short must still open its sequence.
        state_ = state::ground;
        take_ground(byte);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--continuation_left_ > 0) return;
    state_ = state::ground;
    put(code_point_);
}

void vt_screen::take_escape(unsigned char byte) {
    if (byte == '[') {
        sequence_.clear();
        state_ = state::csi;
        return;
    }
    // Ground is the default after the byte, and the branches below override it; a second ESC
    // simply starts over.
    state_ = state::ground;
    if (byte == 0x1B)
        state_ = state::escape;
    else if (byte == '(')
        state_ = state::designate_g0;
    else
        note_unhandled(std::string("ESC ") + static_cast<char>(byte));
}

void vt_screen::take_designation(unsigned char byte) {
    state_ = state::ground;
    if (byte == '0' || byte == 'B')
        line_drawing_ = byte == '0';
    else
        note_unhandled(std::string("ESC ( ") + static_cast<char>(byte));
}

void vt_screen::take_csi(unsigned char byte) {
    if (byte == 0x1B) {
        note_unhandled("CSI " + sequence_ + " cut short");
        state_ = state::escape;
    } else if (byte < 0x20) {
        // No byte that gets here changes state_, so the sequence goes on afterwards with what it
        // has gathered.
        take_ground(byte);  // controls act inside a sequence, as on a VT100
    } else if (byte < 0x40) {
        sequence_ += static_cast<char>(byte);
    } else {
        state_ = state::ground;
        run_csi(byte);
    }
}

void vt_screen::run_csi(unsigned char final_byte) {
    std::string_view text = sequence_;
    // Only bytes 20h to 3Fh are gathered, so this test matches <, =, > and ?, the private markers.
    // "?25" becomes marker ? and number 25.
    char marker = !text.empty() && text.front() >= '<' ? text.front() : '\0';
    if (marker) text.remove_prefix(1);
    std::size_t intermediates = text.find_first_of(" !\"#$%&'()*+,-./");
    std::string_view intermediate = intermediates == std::string_view::npos ? "" : text.substr(intermediates);
    // Numbers end where the intermediates begin: "2 " before a final q gives {2} and a blank,
    // which sets the cursor style to 2.
    std::vector<int> n = numbers(text.substr(0, intermediates));
    wrap_pending_ = false;
    if (marker == '?' && intermediate.empty()) return run_private(final_byte, n);
    if (!marker && intermediate == " " && final_byte == 'q') {
        cursor_style_ = number_or(n, 0, 0);
        return;
    }
    if (marker || !intermediate.empty()) return note_unhandled("CSI " + sequence_ + static_cast<char>(final_byte));
    switch (final_byte) {
        case 'H':
        case 'f':
            // Missing numbers mean 1, and a position off the screen lands on its nearest edge, so
            // put can index cells_ unchecked.
            row_ = std::clamp(number_or(n, 0, 1), 1, rows);
            column_ = std::clamp(number_or(n, 1, 1), 1, columns);
            return;
        case 'J':
            // Both ends of an erased range are included, so the cell under the cursor goes too.
            // The cursor itself does not move.
            if (n.empty() || n[0] == 0) return erase(row_, column_, rows, columns);
            if (n[0] == 1) return erase(1, 1, row_, column_);
            if (n[0] == 2) return erase(1, 1, rows, columns);
            break;
        case 'K':
            if (n.empty() || n[0] == 0) return erase(row_, column_, row_, columns);
            if (n[0] == 1) return erase(row_, 1, row_, column_);
            if (n[0] == 2) return erase(row_, 1, row_, columns);
            break;
        case 'm': return;  // colours do not show in the cells
        default: break;
    }
    note_unhandled("CSI " + sequence_ + static_cast<char>(final_byte));
}

void vt_screen::run_private(unsigned char final_byte, const std::vector<int>& n) {
    // Only the first number is looked at; further modes in the same sequence are neither applied
    // nor recorded.
    int mode = number_or(n, 0, 0);
    if (mode == 25 && (final_byte == 'h' || final_byte == 'l')) {
        cursor_visible_ = final_byte == 'h';
        return;
    }
    // xterm's metaSendsEscape: saved, set, restored; nothing to show.
    if (mode == 1036 && (final_byte == 's' || final_byte == 'h' || final_byte == 'r')) return;
    note_unhandled("CSI " + sequence_ + static_cast<char>(final_byte));
}

void vt_screen::put(char32_t glyph) {
    // A glyph in the last column leaves the cursor there, and the wrap waits for the next glyph.
    // Filling the bottom row to its end therefore does not scroll the screen.
    if (wrap_pending_) {
        // line_feed keeps the column, so the return to the left edge is done here.
        column_ = 1;
        line_feed();
    }
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = glyph;
    if (column_ == columns)
        wrap_pending_ = true;
    else
        ++column_;
}

void vt_screen::line_feed() {
    wrap_pending_ = false;
    if (row_ < rows) {
        ++row_;
        return;
    }
    // Scrolls by moving the top row to the back, where it must be blanked or its old text would
    // reappear at the bottom.
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().fill(U' ');
}

void vt_screen::erase(int from_row, int from_column, int to_row, int to_column) {
    for (int row = from_row; row <= to_row; ++row) {
        // The range runs in reading order: from (2, 5) to (4, 3) it clears row 2 from column 5,
        // all of row 3, and row 4 up to column 3.
        int first = row == from_row ? from_column : 1;
        int last = row == to_row ? to_column : columns;
        for (int column = first; column <= last; ++column)
            cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = U' ';
    }
}

void vt_screen::note_unhandled(std::string sequence) { unhandled_.push_back(std::move(sequence)); }

}  // namespace korvat::tests
