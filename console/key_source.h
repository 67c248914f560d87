#pragma once
// Where keys come from: the terminal in the programs, a script in the tests.
// A key is a text of one byte, or of two bytes (0 and the scan code) for an
// extended key, as a DOS keyboard read gives it.

#include <chrono>
#include <string>

namespace korvat {

class key_source {
public:
    virtual ~key_source() = default;

    // The next waiting key at once, or the empty text when none is waiting.
    virtual std::string poll_key() = 0;

    // Blocks, costing no CPU, until a key is waiting; consumes nothing.
    // The terminal draws the screen before it sleeps. A scripted source
    // that has run out throws instead of blocking.
    virtual void wait_for_key() = 0;

    // Throws away every key typed so far.
    virtual void discard_keys() = 0;

    // A short pause in which typed keys are kept.
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

// The next key, whatever it is: polls, and sleeps in wait_for_key between
// polls, never spinning.
inline std::string next_key(key_source& keys) {
    for (;;) {
        std::string key = keys.poll_key();
        if (!key.empty()) return key;
        keys.wait_for_key();
    }
}

}  // namespace korvat
