// korvat in the terminals people use: in tmux under the TERMs it is run
// with, and in a pseudo-terminal fed the raw key bytes of the Linux
// console, xterm, rxvt and st, and of xterm in the C locale, whose
// charset is ASCII. Each case checks the banner's box glyphs as the
// terminal shows them, builds ORDERS at the name question with the editing
// keys, watching the echo and the cursor after every step, and then lets
// the conversion run and checks the files.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <thread>
#include <variant>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/pty_session.h"
#include "tests/support/sample_orders.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = KORVAT_SOURCE_DIR;
const fs::path korvat_program = fs::path(KORVAT_BIN_DIR) / "korvat";
constexpr std::string_view name_prompt = "           Please enter then name of your dBase program: ?";
constexpr int prompt_row = 10;
constexpr int entry_column = 60;

enum named_key { home, end, ins, del, left, right, up, down, ctrl_left, ctrl_end, backspace, f1, enter, key_count };

// Per key, what is sent for it: tmux key names for a tmux case, the raw
// bytes of the terminal for a pseudo-terminal case. Empty: the family has
// no such key of its own (the Linux console's Ctrl-Left is Left, its
// Ctrl-End is End).
using key_table = std::array<std::string_view, key_count>;

enum class transport { tmux, pty };

struct family_case {
    const char* name;
    transport via;
    const char* term;
    key_table keys;
    std::string_view locale = "C.UTF-8";
};

void PrintTo(const family_case& c, std::ostream* out) {
    *out << c.name << " (TERM=" << c.term << ", LC_ALL=" << c.locale << ")";
}

bool utf8_locale(const family_case& c) { return c.locale == "C.UTF-8"; }

const key_table tmux_keys = {"Home", "End",    "IC",    "DC",     "Left", "Right", "Up",
                             "Down", "C-Left", "C-End", "BSpace", "F1",   "Enter"};
// tmux sends the keypad's Enter as a line feed, as alacritty does.
key_table with_enter(key_table keys, std::string_view enter_key) {
    keys[enter] = enter_key;
    return keys;
}

const key_table xterm_keys = {"\x1b[H", "\x1b[F",    "\x1b[2~",   "\x1b[3~", "\x1b[D", "\x1b[C", "\x1b[A",
                              "\x1b[B", "\x1b[1;5D", "\x1b[1;5F", "\x7f",    "\x1bOP", "\r"};

const family_case families[] = {
    {"tmux_screen", transport::tmux, "screen-256color", tmux_keys},
    {"tmux_xterm", transport::tmux, "xterm-256color", tmux_keys},
    {"tmux_keypad_enter", transport::tmux, "xterm-256color", with_enter(tmux_keys, "KPEnter")},
    {"linux_console",
     transport::pty,
     "linux",
     {"\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "", "", "\x7f", "\x1b[[A",
      "\r"}},
    {"xterm", transport::pty, "xterm-256color", xterm_keys},
    {"xterm_application_keys",
     transport::pty,
     "xterm-256color",
     {"\x1bOH", "\x1bOF", "\x1b[2~", "\x1b[3~", "\x1bOD", "\x1bOC", "\x1bOA", "\x1bOB", "\x1b[1;5D", "\x1b[1;5F",
      "\x7f", "\x1bOP", "\r"}},
    {"rxvt",
     transport::pty,
     "rxvt-unicode-256color",
     {"\x1b[7~", "\x1b[8~", "\x1b[2~", "\x1b[3~", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\x1bOd", "\x1b[8^", "\x08",
      "\x1b[11~", "\r"}},
    // Outside keypad application mode, where the program leaves it.
    {"st",
     transport::pty,
     "st-256color",
     {"\x1b[H", "\x1b[4~", "\x1b[4h", "\x1b[P", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\x1b[1;5D", "\x1b[J", "\x7f",
      "\x1bOP", "\r"}},
    {"xterm_c_locale", transport::pty, "xterm-256color", xterm_keys, "C"},
};

// One terminal with korvat running in it, whichever the transport.
class korvat_terminal {
public:
    virtual ~korvat_terminal() = default;
    virtual void type(std::string_view text) = 0;
    virtual void press(std::string_view key) = 0;
    virtual bool wait_for_text(std::string_view text) = 0;
    // The row reads exactly line and the cursor stands in the column; in a
    // terminal that reports the cursor's shape, the insert-mode block too.
    virtual bool wait_for_entry(std::string_view line, int column, bool insert) = 0;
    virtual std::vector<std::string> lines() = 0;
    virtual std::string screen_text() = 0;
    virtual std::optional<int> exit_status() = 0;
    // Sequences the terminal did not know, one a line; empty when all was
    // well or when the terminal cannot tell.
    virtual std::string unknown_sequences() { return {}; }
    // The bells rung so far; none when the terminal cannot tell.
    virtual std::optional<int> bells() { return std::nullopt; }
    // Every byte the program wrote; none when the terminal cannot tell.
    virtual std::optional<std::string> output() { return std::nullopt; }
};

class tmux_terminal : public korvat_terminal {
public:
    tmux_terminal(const fs::path& dir, const char* term)
        : session_("'" + korvat_program.string() + "'; echo $? > '" + (status_dir_ / "status").string() +
                       "'; exec sleep 600",
                   dir, term) {}

    void type(std::string_view text) override { session_.send_text(text); }
    void press(std::string_view key) override { session_.send_keys({key}); }
    bool wait_for_text(std::string_view text) override { return session_.wait_for_text(text); }
    bool wait_for_entry(std::string_view line, int column, bool) override {
        auto end = std::chrono::steady_clock::now() + tmux_session::default_deadline;
        while (session_.capture()[prompt_row - 1] != line ||
               session_.query("#{cursor_x}") != std::to_string(column - 1)) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    std::vector<std::string> lines() override { return session_.capture(); }
    std::string screen_text() override { return session_.screen_text(); }
    // From the shell's $?, since tmux's account of a dead pane can lag.
    std::optional<int> exit_status() override {
        auto end = std::chrono::steady_clock::now() + tmux_session::default_deadline;
        while (!status_dir_.exists("status") || status_dir_.read_file("status").empty()) {
            if (std::chrono::steady_clock::now() >= end) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::stoi(status_dir_.read_file("status"));
    }

private:
    temp_dir status_dir_;
    tmux_session session_;
};

class pty_terminal : public korvat_terminal {
public:
    pty_terminal(const fs::path& dir, const char* term, std::string_view locale)
        : session_({korvat_program.string()}, dir, term, locale) {}

    void type(std::string_view text) override { session_.send(text); }
    void press(std::string_view key) override { session_.send(key); }
    bool wait_for_text(std::string_view text) override { return session_.wait_for_text(text); }
    bool wait_for_entry(std::string_view line, int column, bool insert) override {
        return session_.wait_until([&](const vt_screen& s) {
            return s.line(prompt_row) == line && s.cursor_row() == prompt_row && s.cursor_column() == column &&
                   s.cursor_visible() && s.cursor_style() == (insert ? 1 : 3);
        });
    }
    std::vector<std::string> lines() override { return session_.screen().lines(); }
    std::string screen_text() override {
        const vt_screen& s = session_.screen();
        return s.text() + "cursor (" + std::to_string(s.cursor_row()) + ", " + std::to_string(s.cursor_column()) +
               ") style " + std::to_string(s.cursor_style()) + (s.cursor_visible() ? " shown\n" : " hidden\n");
    }
    std::optional<int> exit_status() override { return session_.wait_for_exit(); }
    std::string unknown_sequences() override {
        std::string found;
        for (const std::string& sequence : session_.screen().unhandled()) found += sequence + "\n";
        return found;
    }
    std::optional<int> bells() override { return session_.screen().bells(); }
    std::optional<std::string> output() override { return session_.output(); }

private:
    pty_session session_;
};

std::unique_ptr<korvat_terminal> start(const family_case& c, const fs::path& dir) {
    if (c.via == transport::tmux) return std::make_unique<tmux_terminal>(dir, c.term);
    return std::make_unique<pty_terminal>(dir, c.term, c.locale);
}

std::u32string cells(std::string_view utf8) {
    std::u32string result;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        result += c;
        i += static_cast<std::size_t>(length);
    }
    return result;
}

// The box of rows 1 to 3 and the bar of row 24, glyph by glyph; the bar's
// shade is the dark one, or the line-drawing set's checkerboard.
void expect_banner_glyphs(const std::vector<std::string>& lines, char32_t shade) {
    const std::u32string rule(78, U'\u2500');
    EXPECT_EQ(cells(lines[0]), U"\u250C" + rule + U"\u2510");
    std::u32string title_row = cells(lines[1]);
    ASSERT_EQ(title_row.size(), 80u);
    EXPECT_EQ(title_row.front(), U'\u2502');
    EXPECT_EQ(title_row.back(), U'\u2502');
    EXPECT_EQ(cells(lines[2]), U"\u2514" + rule + U"\u2518");
    std::u32string bar = cells(lines[23]);
    ASSERT_EQ(bar.size(), 79u);  // columns 1 and 80 stay blank
    EXPECT_EQ(bar.substr(0, 3), std::u32string(U" ") + shade + shade);
    EXPECT_EQ(bar.substr(76), std::u32string(3, shade));
}

// A key of the family's table, or text typed as it stands.
using stroke = std::variant<named_key, std::string_view>;

struct edit_step {
    std::vector<stroke> strokes;
    std::string_view echo;  // the entry as the screen shows it afterwards
    int cursor;             // its cursor, as a position in the entry from 0
    bool insert;
};

// From a garbled entry to ORDERS, every editing key doing its part: each
// step's result tells a key that acted wrongly, or not at all, from one that
// acted right.
const edit_step edit_steps[] = {
    {{"RDERS"}, "RDERS", 5, false},
    {{home, ins, "O"}, "ORDERS", 1, true},
    {{end, "XX"}, "ORDERSXX", 8, false},  // End also ends insert mode
    {{left, left, del, del}, "ORDERS", 6, false},
    {{home, right, "0"}, "O0DERS", 2, false},
    {{left, "R"}, "ORDERS", 2, false},
    {{ctrl_left, del, ins, "O"}, "ORDERS", 1, true},  // only Ctrl-Left reaches the start
    {{f1, up, down, end, "X"}, "ORDERSX", 7, false},  // F1 leaves no trace, Up and Down ring
    {{backspace}, "ORDERS", 6, false},
    {{"XY", left, left, ctrl_end}, "ORDERS", 6, false},
};

class terminal_family : public testing::TestWithParam<family_case> {};

TEST_P(terminal_family, shows_the_banner_and_edits_the_name_with_its_keys) {
    const family_case& c = GetParam();
    temp_dir dir;
    copy_sample_orders(source_dir, dir);
    std::unique_ptr<korvat_terminal> term = start(c, dir.path());

    ASSERT_TRUE(term->wait_for_entry(name_prompt, entry_column, false)) << term->screen_text();
    expect_banner_glyphs(term->lines(), utf8_locale(c) ? U'\u2593' : U'\u2592');

    for (const edit_step& step : edit_steps) {
        bool has_keys = true;
        for (const stroke& s : step.strokes)
            if (auto* key = std::get_if<named_key>(&s)) has_keys = has_keys && !c.keys[*key].empty();
        if (!has_keys) continue;
        SCOPED_TRACE("entry " + std::string(step.echo));
        for (const stroke& s : step.strokes) {
            if (auto* key = std::get_if<named_key>(&s))
                term->press(c.keys[*key]);
            else
                term->type(std::get<std::string_view>(s));
        }
        std::string line = std::string(name_prompt) + " " + std::string(step.echo);
        ASSERT_TRUE(term->wait_for_entry(line, entry_column + step.cursor, step.insert)) << term->screen_text();
    }

    term->press(c.keys[enter]);
    ASSERT_TRUE(term->wait_for_text(type_question)) << term->screen_text();
    term->type("U");
    ASSERT_TRUE(term->wait_for_text(more_files_question)) << term->screen_text();
    term->type("N");
    term->press(c.keys[enter]);
    EXPECT_TRUE(term->wait_for_text("Conversion of Genifer programs to Clipper format is complete."))
        << term->screen_text();
    EXPECT_EQ(term->exit_status(), std::optional<int>(0)) << term->screen_text();
    EXPECT_EQ(term->unknown_sequences(), "");
    if (auto rung = term->bells()) {
        EXPECT_EQ(*rung, 2) << "Up and Down ring, nothing else";
    }
    if (auto output = term->output(); output && !utf8_locale(c)) {
        EXPECT_NE(output->find("\x1b(0"), std::string::npos) << "the box from the line-drawing set";
        for (char byte : *output) ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "in an ASCII terminal";
    }

    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    expect_sample_orders_converted(source_dir, dir);
}

INSTANTIATE_TEST_SUITE_P(families, terminal_family, testing::ValuesIn(families),
                         [](const auto& test) { return std::string(test.param.name); });

// A Latin-1 terminal sends e acute as E9h: it joins the entry as code page
// 437's 82h and goes back out as E9h. The locale need not be installed, its
// name tells the charset.
TEST(latin1_terminal, takes_a_typed_letter_of_its_charset) {
    temp_dir dir;
    pty_session session({korvat_program.string()}, dir.path(), "xterm-256color", "en_US.ISO-8859-1");
    ASSERT_TRUE(session.wait_for_text(name_prompt)) << session.screen().text();
    session.send("O\xe9X");
    // The test terminal reads UTF-8 only: E9h shows as a replacement glyph.
    const std::string echo = std::string(name_prompt) + " O\uFFFDX";
    EXPECT_TRUE(session.wait_until([&](const vt_screen& s) {
        return s.line(prompt_row) == echo && s.cursor_column() == entry_column + 3;
    })) << session.screen().text();
    EXPECT_NE(session.output().find('\xe9'), std::string::npos) << testing::PrintToString(session.output());
}

}  // namespace
}  // namespace korvat::tests
