#pragma once
// A tiny terminal emulator of 80x25 cells: enough of a VT100/xterm to
// rebuild the screen from what the programs send (cursor positioning,
// erasing, UTF-8 text, the line-drawing set of G0 (ESC ( 0, ESC ( B),
// autowrap, the cursor's visibility and shape, the bell). Bytes may arrive in any pieces: a sequence or a character
// split across two feeds is put together. Sequences it does not know are noted in unhandled(), so that a test can tell
// a screen it cannot trust.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvat::tests {

class vt_screen {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    vt_screen();

    void feed(std::string_view bytes);

    // The row (1 to 25) as UTF-8, blanks at its end cut off.
    std::string line(int row) const;
    std::vector<std::string> lines() const;
    std::string text() const;  // numbered lines, for failure messages

    char32_t cell(int row, int column) const;
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }  // 80 while a wrap is pending
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_style() const { return cursor_style_; }  // the last DECSCUSR number; -1: none yet
    int bells() const { return bells_; }
    const std::vector<std::string>& unhandled() const { return unhandled_; }

private:
    enum class state { ground, escape, designate_g0, csi, utf8 };

    void take(unsigned char byte);
    void take_ground(unsigned char byte);
    void take_escape(unsigned char byte);
    void take_designation(unsigned char byte);
    void take_csi(unsigned char byte);
    void take_utf8(unsigned char byte);
    void run_csi(unsigned char final_byte);
    void run_private(unsigned char final_byte, const std::vector<int>& n);
    void put(char32_t glyph);
    void line_feed();
    void erase(int from_row, int from_column, int to_row, int to_column);
    void note_unhandled(std::string sequence);

    std::array<std::array<char32_t, columns>, rows> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool wrap_pending_ = false;
    bool cursor_visible_ = true;
    int cursor_style_ = -1;
    int bells_ = 0;
    bool line_drawing_ = false;  // G0 is the VT100 line-drawing set

    state state_ = state::ground;
    std::string sequence_;  // the parameter and intermediate bytes of a CSI
    char32_t code_point_ = 0;
    int continuation_left_ = 0;
    std::vector<std::string> unhandled_;
};

}  // namespace korvat::tests
