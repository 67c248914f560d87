#pragma once
// The 80x25 text screen as a model: cells of code page 437 bytes, a cursor
// and the output rules of the console. The terminal draws this model; the
// tests read it cell by cell. Nothing here can fail.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvat {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int scroll_rows = 24;  // row 25 lies outside scrolling and clearing
inline constexpr std::size_t screen_cells = std::size_t{screen_rows} * screen_columns;

enum class cursor_shape : std::uint8_t { underline, block };

class screen {
public:
    screen();

    // Positions are (row, column) from 1. Column 81 means a wrap is pending.
    void move_cursor(int row, int column);
    // The cursor behind column 80 of the row, as after writing that column.
    void move_to_pending_wrap(int row);
    void write_text(std::string_view text);  // one fit test for the whole text
    void write_line(std::string_view text);  // write_text, then a line end
    void line_end();
    void clear_screen();         // rows 1 to 24 blank, cursor at (1, 1)
    void clear_question_area();  // rows 4 to 23, columns 1 to 70; cursor at (24, 1)

    // Writes one byte as a glyph at the cursor, the control bytes included,
    // wrapping first when a wrap is pending. The line editor uses it.
    void put_glyph(unsigned char byte);
    void ring_bell() { ++bells_; }

    unsigned char cell(int row, int column) const { return cells_[index(row, column)]; }
    std::string row_text(int row) const;  // the 80 bytes of a row
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }

    // The visible cursor: hidden except while a line is being entered.
    bool cursor_visible() const { return cursor_visible_; }
    cursor_shape shape() const { return shape_; }
    void show_cursor(cursor_shape shape) {
        cursor_visible_ = true;
        shape_ = shape;
    }
    void hide_cursor() { cursor_visible_ = false; }

    // Bells sounded so far; the renderer sends the ones it has not sent yet.
    std::uint64_t bells() const { return bells_; }

private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>(row - 1) * screen_columns + static_cast<std::size_t>(column - 1);
    }
    void set_cell(int row, int column, unsigned char byte);
    void act_on(unsigned char byte);
    void scroll_up();
    void tab();

    std::array<unsigned char, screen_cells> cells_;
    int row_ = 1;
    int column_ = 1;
    bool cursor_visible_ = false;
    cursor_shape shape_ = cursor_shape::underline;
    std::uint64_t bells_ = 0;
};

}  // namespace korvat
