#pragma once
// Where keys come from: the terminal in the programs, a script in the tests.
// A key is a text of one byte, or of two bytes (0 and the scan code) for an
// extended key, as a DOS keyboard read gives it. A key source only reads
// keys: when the screen is drawn is the console's decision (console.h).

#include <chrono>
#include <string>

namespace korvat {

class key_source {
public:
    virtual ~key_source() = default;

    // The next waiting key at once, or the empty text when none is waiting.
    virtual std::string poll_key() = 0;

    // Blocks, costing no CPU, until a key is waiting or the screen has to be
    // drawn again whole (the terminal was resized, or is back from a stop);
    // consumes nothing. A scripted source that has run out throws instead
    // of blocking.
    virtual void wait_for_key() = 0;

    // Throws away every key typed so far.
    virtual void discard_keys() = 0;

    // A pause in which typed keys are kept. Cut short when the screen has to
    // be drawn again whole; gives the part of the pause still to come.
    virtual std::chrono::milliseconds pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace korvat
