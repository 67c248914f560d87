#pragma once
// A keyboard that types a script. Waiting for a key the script does not have
// fails the test by throwing keys_exhausted: a test can never hang on input.

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/key_source.h"
#include "console/screen.h"

#include <vector>

namespace korvat::testing {

// Thrown when the program waits for a key that the script does not have.
struct keys_exhausted {};

// Extended keys as the keyboard gives them: 0 and the scan code.
std::string extended(unsigned char scan_code);
inline const std::string key_up = extended(72), key_down = extended(80), key_left = extended(75),
                         key_right = extended(77), key_home = extended(71), key_end = extended(79),
                         key_ins = extended(82), key_del = extended(83), key_page_up = extended(73),
                         key_page_down = extended(81), key_ctrl_left = extended(115),
                         key_ctrl_right = extended(116), key_ctrl_end = extended(117),
                         key_ctrl_home = extended(119), key_f1 = extended(59), key_f12 = extended(134);
inline const std::string key_enter = "\r", key_esc = "\x1b", key_backspace = "\b", key_tab = "\t",
                         key_ctrl_c = "\x03";

class scripted_keys : public key_source {
public:
    scripted_keys() = default;
    scripted_keys(std::initializer_list<std::string> keys) : keys_(keys) {}

    void type(std::string_view text);        // each byte as one key
    void type_line(std::string_view text);   // the text, then Enter
    void press(std::string key);             // one key, ordinary or extended

    // Marks a moment in the script: emptying the keyboard buffer drops the
    // keys typed before the first mark and the mark itself, so the keys
    // behind it count as typed later. Without a mark it drops them all.
    void later();
    // The keys typed after the Ctrl-C break has emptied the buffer twice.
    void type_after_break(std::string_view text);

    std::string poll_key() override;
    void wait_for_key() override;
    void discard_keys() override;
    void pause(std::chrono::milliseconds) override {}
    void refresh() override;

    std::size_t waiting() const { return keys_.size(); }

    // From now on, the screen as it stood each time a key was taken: what
    // the user saw when pressing it.
    void watch(const screen& display) { watched_ = &display; }
    const std::vector<screen>& snapshots() const { return snapshots_; }
    // The screen each time the program had it drawn before long work.
    const std::vector<screen>& refreshed() const { return refreshed_; }
    int discards() const { return discards_; }

private:
    std::deque<std::string> keys_;
    int discards_ = 0;
    const screen* watched_ = nullptr;
    std::vector<screen> snapshots_;
    std::vector<screen> refreshed_;
};

}  // namespace korvat::testing
