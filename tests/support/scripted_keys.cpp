/*
 * Plays a script from one queue, in which keys stand beside marks in time and actions to run.
 * poll_key takes entries from the front but stops at a time mark there until discard_keys removes
 * it. wait_for_key throws at such a mark or on an empty queue.
 */
#include "tests/support/scripted_keys.h"

namespace korvat::tests {

void scripted_keys::type(std::string_view text) {
    for (char c : text) keys_.emplace_back(1, c);
}

void scripted_keys::type_line(std::string_view text) {
    type(text);
    keys_.emplace_back("\r");
}

namespace {
const std::string mark =
    "\xff\xff"
    "later";

// Split in two because a hex escape takes every hex digit after it: joined, the "ac" of "act"
// would become part of the escape.
const std::string action_mark =
    "\xff\xff"
    "act";
}  // namespace

void scripted_keys::press(std::string key) { keys_.push_back(std::move(key)); }

void scripted_keys::act(std::function<void()> action) {
    keys_.push_back(action_mark + std::to_string(actions_.size()));
    actions_.push_back(std::move(action));
}

void scripted_keys::later() { keys_.push_back(mark); }

void scripted_keys::type_after_break(std::string_view text) {
    // One mark for each emptying: the first discard_keys stops behind the first mark, the second
    // removes the other, and the text is left to be typed.
    later();
    later();
    type(text);
}

std::string scripted_keys::poll_key() {
    if (!keys_.empty() && keys_.front() == mark) return {};  // not typed yet
    if (keys_.size() > 1 && keys_.front().starts_with(action_mark)) {
        const std::size_t index = std::stoul(keys_.front().substr(action_mark.size()));
        keys_.pop_front();
        actions_[index]();
    }
    if (keys_.empty()) return {};
    if (watched_ != nullptr) snapshots_.push_back(*watched_);
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void scripted_keys::wait_for_key() {
    // Nothing more comes while the program waits: a later key is typed only
    // after the buffer has been emptied.
    if (keys_.empty() || keys_.front() == mark) throw keys_exhausted{};
}

void scripted_keys::draw() {
    if (watched_ != nullptr) refreshed_.push_back(*watched_);
}

void scripted_keys::discard_keys() {
    while (!keys_.empty()) {
        bool was_mark = keys_.front() == mark;
        keys_.pop_front();
        if (was_mark) break;
    }
    ++discards_;
}

}  // namespace korvat::tests
