#pragma once
// A keyboard that types a script. Waiting for a key the script does not have
// fails the test by throwing keys_exhausted: a test can never hang on input.

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/key_codes.h"
#include "console/key_source.h"
#include "console/screen.h"
#include "console/screen_output.h"
#include "tests/support/queued_keys.h"

#include <vector>

namespace korvat::tests {

inline const std::string key_up = extended_key(scan::up), key_down = extended_key(scan::down),
                         key_left = extended_key(scan::left), key_right = extended_key(scan::right),
                         key_home = extended_key(scan::home), key_end = extended_key(scan::end),
                         key_ins = extended_key(scan::ins), key_del = extended_key(scan::del),
                         key_page_up = extended_key(scan::page_up), key_page_down = extended_key(scan::page_down),
                         key_ctrl_left = extended_key(scan::ctrl_left), key_ctrl_right = extended_key(scan::ctrl_right),
                         key_ctrl_end = extended_key(scan::ctrl_end), key_ctrl_home = extended_key(scan::ctrl_home),
                         key_f1 = extended_key(scan::f1), key_f12 = extended_key(scan::f12);
inline const std::string key_enter(1, key_byte::enter), key_esc(1, key_byte::esc),
    key_backspace(1, key_byte::backspace), key_tab(1, key_byte::tab), key_ctrl_c(1, key_byte::ctrl_c);

class scripted_keys : public key_source, public screen_output {
public:
    scripted_keys() = default;
    scripted_keys(std::initializer_list<std::string> keys) : keys_(keys) {}

    void type(std::string_view text);       // each byte as one key
    void type_line(std::string_view text);  // the text, then Enter
    void press(std::string key);            // one key, ordinary or extended

    // Marks a moment in the script: emptying the keyboard buffer drops the
    // keys typed before the first mark and the mark itself, so the keys
    // behind it count as typed later. Without a mark it drops them all.
    void later();
    // The keys typed after the Ctrl-C break has emptied the buffer twice.
    void type_after_break(std::string_view text);
    // Another program's act, done when the program takes the key after it:
    // while the screen shows what that key answers.
    void act(std::function<void()> action);

    std::string poll_key() override;
    void wait_for_key() override;
    void discard_keys() override;
    std::chrono::milliseconds pause(std::chrono::milliseconds) override { return {}; }
    void draw() override;
    bool frame_due() const override { return false; }  // only waits and refresh() draw

    std::size_t waiting() const { return keys_.size(); }

    // From now on, the screen as it stood each time a key was taken: what
    // the user saw when pressing it.
    void watch(const screen& display) { watched_ = &display; }
    const std::vector<screen>& snapshots() const { return snapshots_; }
    // The screen at each frame. The keys of a script wait from the start,
    // so the program draws only before long work and where it waits in vain.
    const std::vector<screen>& refreshed() const { return refreshed_; }
    int discards() const { return discards_; }

private:
    std::deque<std::string> keys_;
    std::vector<std::function<void()>> actions_;  // each named in keys_ by its index
    int discards_ = 0;
    const screen* watched_ = nullptr;
    std::vector<screen> snapshots_;
    std::vector<screen> refreshed_;
};

}  // namespace korvat::tests
