// The frames the console sends, counted in the screen model: one before
// each wait for a key, carrying what changed, and none for a key that is
// waiting already.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/renderer.h"
#include "tests/support/queued_keys.h"
#include "tests/support/vt_screen.h"

namespace korvat {
namespace {

using tests::keys_exhausted;
using tests::vt_screen;

// Each frame as the terminal would get it, shown on a terminal emulator.
class frame_recorder : public screen_output {
public:
    explicit frame_recorder(const screen& display) : display_(display) {}

    void draw() override {
        frames.push_back(painter.frame(display_, terminal_size{}));
        shown.feed(frames.back());
    }
    bool frame_due() const override { return false; }

    renderer painter;
    std::vector<std::string> frames;
    vt_screen shown;

private:
    const screen& display_;
};

// The keys typed ahead wait from the start; the others are typed one at a
// time, each once the program waits, when the user sees what the terminal
// shows. Waiting with nothing left to type throws.
class typing_keys : public key_source {
public:
    typing_keys(std::string_view ahead, std::string_view later, const vt_screen& shown)
        : waiting_(ahead.begin(), ahead.end()), later_(later.begin(), later.end()), shown_(shown) {}

    std::string poll_key() override {
        if (waiting_.empty()) return {};
        const char key = waiting_.front();
        waiting_.pop_front();
        return std::string(1, key);
    }
    void wait_for_key() override {
        if (!waiting_.empty()) return;
        if (later_.empty()) throw keys_exhausted{};
        seen.push_back(shown_.line(shown_.cursor_row()) + "|" + std::to_string(shown_.cursor_column()));
        waiting_.push_back(later_.front());
        later_.pop_front();
    }
    void discard_keys() override { waiting_.clear(); }
    std::chrono::milliseconds pause(std::chrono::milliseconds) override { return {}; }

    std::vector<std::string> seen;  // the cursor's row and column, as shown at each wait

private:
    std::deque<char> waiting_;
    std::deque<char> later_;
    const vt_screen& shown_;
};

enum class asked : std::uint8_t { answer, key };

struct frame_case {
    const char* name;
    asked how;
    std::string ahead;  // typed before the question is asked
    std::string later;  // typed one at a time, each once the program waits
    std::vector<std::string> seen;
};

const frame_case frame_cases[] = {
    {"every_key_typed_while_the_program_waits", asked::answer, "", "ab\r", {"Name?|7", "Name? a|8", "Name? ab|9"}},
    {"keys_typed_ahead_are_used_up_first", asked::answer, "ab", "c\r", {"Name? ab|9", "Name? abc|10"}},
    {"an_answer_typed_ahead_whole", asked::answer, "ab\r", "", {}},
    {"a_refused_answer_asks_again", asked::answer, "a,b\r", "c\r", {"?|3", "? c|4"}},
    {"a_single_key_typed_while_the_program_waits", asked::key, "", "u", {"Name|5"}},
    {"a_single_key_typed_ahead", asked::key, "u", "", {}},
};

void PrintTo(const frame_case& c, std::ostream* out) { *out << c.name; }

class frames_per_key : public testing::TestWithParam<frame_case> {};

TEST_P(frames_per_key, one_frame_for_each_wait_and_none_empty) {
    const frame_case& c = GetParam();
    screen display;
    frame_recorder output(display);
    typing_keys keys(c.ahead, c.later, output.shown);
    console con(display, keys, output);
    display.move_cursor(10, 1);
    display.write_text("Name");
    if (c.how == asked::answer) {
        con.input_answer();
    } else {
        con.wait_key();
    }

    EXPECT_EQ(keys.seen, c.seen);
    EXPECT_EQ(output.frames.size(), c.seen.size());
    for (std::size_t n = 0; n < output.frames.size(); ++n) EXPECT_FALSE(output.frames[n].empty()) << "frame " << n;
}

INSTANTIATE_TEST_SUITE_P(console, frames_per_key, testing::ValuesIn(frame_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Cut short by a resize, the pause after Ctrl-C draws the screen again,
// whole, and pauses for the rest of its time.
TEST(frames_in_a_pause, a_pause_cut_short_draws_again_and_goes_on) {
    struct resized_keys : tests::queued_keys {
        resized_keys(const std::vector<std::string>& keys, renderer& painter) : queued_keys(keys), painter_(painter) {}
        std::chrono::milliseconds pause(std::chrono::milliseconds duration) override {
            pauses.push_back(duration);
            if (pauses.size() > 1) return {};
            painter_.redraw_all();
            return duration / 5;
        }
        std::vector<std::chrono::milliseconds> pauses;

    private:
        renderer& painter_;
    };
    screen display;
    frame_recorder output(display);
    resized_keys keys({"\x03"}, output.painter);
    console con(display, keys, output);
    display.move_cursor(10, 1);
    display.write_text("Name");
    EXPECT_THROW(con.input_answer(), keys_exhausted);  // no key after the break

    ASSERT_EQ(keys.pauses.size(), 2u);
    EXPECT_EQ(keys.pauses[1], keys.pauses[0] / 5);
    ASSERT_GE(output.frames.size(), 2u);
    vt_screen first;
    first.feed(output.frames[0]);
    EXPECT_EQ(first.line(11), "Hit any key to return to system") << first.text();
    vt_screen again;  // a terminal whose contents were lost
    again.feed("lost");
    again.feed(output.frames[1]);
    EXPECT_EQ(again.text(), first.text());
}

}  // namespace
}  // namespace korvat
