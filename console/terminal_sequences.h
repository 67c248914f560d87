#pragma once
// Every sequence the program sends to the terminal, all of them here; the
// renderer and the terminal owner send nothing else:
//   ESC [ r ; c H        cursor to row r, column c (CUP); ESC [ H is row 1, column 1
//   ESC [ 0 m            normal colours (SGR 0)
//   ESC [ 2 J            erase the whole display (ED 2)
//   ESC [ 1 J            erase the display up to the cursor (ED 1): with the
//                        cursor at row 24, column 80, rows 1 to 24
//   ESC [ K              erase to the end of the line (EL 0)
//   ESC [ ? 25 l / h     hide / show the cursor (DECTCEM)
//   ESC [ 3 SP q         blinking underline cursor: overwrite mode (DECSCUSR)
//   ESC [ 1 SP q         blinking block cursor: insert mode (DECSCUSR)
//   ESC [ 0 SP q         the terminal's own cursor shape (DECSCUSR)
//   ESC [ ? 1036 s/h/r   save, set and restore xterm's metaSendsEscape, so
//                        that Alt+x arrives as ESC x and not as x+128
//   ESC ( 0 / ESC ( B    the line-drawing set / ASCII as the set of the
//                        printable bytes (SCS G0), only in a terminal that
//                        is not UTF-8; every frame ends in ASCII
//   CR LF                column 1 of the next row, scrolling at the bottom
//   BEL                  the bell
// Glyphs go out as UTF-8, or in the terminal's own character set
// (glyph_encoding.h).

#include <string>
#include <string_view>

namespace korvat::sequence {

inline constexpr std::string_view cursor_to_top_left = "\x1b[H";
inline constexpr std::string_view cursor_to_row_25 = "\x1b[25;1H";
inline constexpr std::string_view normal_colours = "\x1b[0m";
inline constexpr std::string_view erase_display = "\x1b[2J";
inline constexpr std::string_view erase_to_cursor = "\x1b[1J";
inline constexpr std::string_view erase_to_line_end = "\x1b[K";
inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";
inline constexpr std::string_view underline_cursor = "\x1b[3 q";
inline constexpr std::string_view block_cursor = "\x1b[1 q";
inline constexpr std::string_view default_cursor_shape = "\x1b[0 q";
inline constexpr std::string_view save_meta_sends_escape = "\x1b[?1036s";
inline constexpr std::string_view set_meta_sends_escape = "\x1b[?1036h";
inline constexpr std::string_view restore_meta_sends_escape = "\x1b[?1036r";
inline constexpr std::string_view line_drawing_set = "\x1b(0";
inline constexpr std::string_view ascii_set = "\x1b(B";
inline constexpr std::string_view next_line = "\r\n";
inline constexpr char bell = '\a';

inline void append_cursor_position(int row, int column, std::string& out) {
    out += "\x1b[";
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
    out += 'H';
}

}  // namespace korvat::sequence
