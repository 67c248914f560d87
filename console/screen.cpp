#include "console/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace korvat {

screen::screen() { cells_.fill(' '); }

void screen::move_cursor(int row, int column) {
    row_ = std::clamp(row, 1, screen_rows);
    column_ = std::clamp(column, 1, screen_columns);
}

void screen::move_to_pending_wrap(int row) {
    row_ = std::clamp(row, 1, screen_rows);
    column_ = screen_columns + 1;
}

void screen::set_cell(int row, int column, unsigned char byte) { cells_[index(row, column)] = byte; }

namespace {

// The bytes that act in a text instead of showing their glyph: 7, 9 to 13
// and 28 to 31, one bit each.
constexpr std::uint32_t acting_bytes = (1U << 7) | (1U << 9) | (1U << 10) | (1U << 11) | (1U << 12) | (1U << 13) |
                                       (1U << 28) | (1U << 29) | (1U << 30) | (1U << 31);

bool acts(unsigned char byte) { return byte < 32 && ((acting_bytes >> byte) & 1U) != 0; }

}  // namespace

void screen::write_text(std::string_view text) {
    if (text.empty()) return;
    // The whole text goes to the next row when it does not fit in this one.
    if (text.size() > static_cast<std::size_t>(81 - column_) && column_ != 1) line_end();
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (acts(byte)) {
            act_on(byte);
            ++at;
            continue;
        }
        // A run of glyphs goes into the row at once, as far as the row's end.
        if (column_ > screen_columns) line_end();
        const std::size_t room = static_cast<std::size_t>(screen_columns + 1 - column_);
        std::size_t end = at + 1;
        while (end < text.size() && end - at < room && !acts(static_cast<unsigned char>(text[end]))) ++end;
        std::memcpy(&cells_[index(row_, column_)], text.data() + at, end - at);
        column_ += static_cast<int>(end - at);
        at = end;
    }
}

void screen::write_line(std::string_view text) {
    write_text(text);
    line_end();
}

void screen::put_glyph(unsigned char byte) {
    if (column_ > screen_columns) line_end();
    set_cell(row_, column_, byte);
    ++column_;
}

void screen::line_end() {
    column_ = 1;
    if (row_ >= scroll_rows) {
        scroll_up();
        row_ = scroll_rows;
    } else {
        ++row_;
    }
}

void screen::scroll_up() {
    auto first = cells_.begin();
    auto second_row = first + screen_columns;
    auto row_24_end = first + std::ptrdiff_t{scroll_rows} * screen_columns;
    std::copy(second_row, row_24_end, first);
    std::fill(row_24_end - screen_columns, row_24_end, ' ');
}

void screen::tab() {
    // Blanks up to the next of the columns 9, 17, ..., 73, or to the row's end.
    auto at_stop = [this] { return column_ >= 9 && column_ <= 73 && (column_ - 1) % 8 == 0; };
    do {
        put_glyph(' ');
    } while (column_ <= screen_columns && !at_stop());
}

void screen::act_on(unsigned char byte) {
    switch (byte) {
        case 7: ring_bell(); break;
        case 9: tab(); break;
        case 10:
        case 13: line_end(); break;
        case 11:
            row_ = 1;
            column_ = 1;
            break;
        case 12: clear_screen(); break;
        case 28:
            if (column_ < screen_columns) {
                ++column_;
            } else if (row_ < scroll_rows) {
                ++row_;
                column_ = 1;
            }
            break;
        case 29:
            // From a pending wrap one cell left is column 80 itself.
            if (column_ > 1) {
                --column_;
            } else if (row_ > 1) {
                --row_;
                column_ = screen_columns;
            }
            break;
        case 30:
            if (row_ > 1) --row_;
            break;
        case 31:
            if (row_ < scroll_rows) ++row_;
            break;
        default: break;
    }
}

void screen::clear_screen() {
    for (int row = 1; row <= scroll_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column) set_cell(row, column, ' ');
    row_ = 1;
    column_ = 1;
}

// What move_cursor (4, 1) and twenty write_line of 70 blanks leave, without
// their cost per character: the area is cleared for every question a Menu
// program asks, tens of thousands of times in a run.
void screen::clear_question_area() {
    constexpr int first_row = 4;
    constexpr int last_row = 23;
    constexpr std::ptrdiff_t width = 70;
    for (int row = first_row; row <= last_row; ++row) {
        auto start = cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 1));
        std::fill(start, start + width, ' ');
    }
    row_ = last_row + 1;
    column_ = 1;
}

std::string screen::row_text(int row) const {
    auto start = cells_.begin() + std::ptrdiff_t{row - 1} * screen_columns;
    return std::string(start, start + screen_columns);
}

}  // namespace korvat
