#pragma once
// A keyboard that gives the keys of a queue, one by one, and fails once it
// runs dry: waiting for a key the queue does not have throws
// keys_exhausted, so that nothing driven by it can hang on input. Header
// only: the benchmarks and the fuzz targets use it too, without the test
// library.

#include <chrono>
#include <deque>
#include <string>
#include <utility>

#include "console/key_source.h"

namespace korvat::tests {

// Thrown when the program waits for a key that the script does not have.
struct keys_exhausted {};

class queued_keys : public key_source {
public:
    queued_keys() = default;
    template <typename keys>
    explicit queued_keys(const keys& script) : keys_(script.begin(), script.end()) {}

    std::string poll_key() override {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    void wait_for_key() override {
        if (keys_.empty()) throw keys_exhausted{};
    }
    void discard_keys() override { keys_.clear(); }
    std::chrono::milliseconds pause(std::chrono::milliseconds) override { return {}; }

private:
    std::deque<std::string> keys_;
};

}  // namespace korvat::tests
