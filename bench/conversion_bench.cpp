// The whole conversion of a generated program through the run driver, as
// korvat runs it, with the answers typed ahead and the screen kept only as
// a model: the line loop, the files and the renames, without a terminal.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>

#include "bench/bench_support.h"
#include "console/console.h"
#include "console/screen.h"
#include "run/posix_file_system.h"
#include "run/run_driver.h"

namespace korvat::bench {
namespace {

// Types its keys and then throws, so a dialogue that asks more than the
// script holds ends the benchmark instead of hanging it.
class typed_ahead_keys : public key_source {
public:
    explicit typed_ahead_keys(std::string_view keys) {
        for (char key : keys) keys_.emplace_back(1, key);
    }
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
    void pause(std::chrono::milliseconds) override {}

private:
    std::deque<std::string> keys_;
};

// Puts the unconverted text back under the program's name for the next run.
void restore_program() {
    std::remove("ORDERS.PRG");
    std::rename("ORDERS.BAK", "ORDERS.PRG");
}

void whole_conversion(benchmark::State& state) {
    char type = "UIR"[state.range(0)];
    const std::string& program = sample_program(type);
    write_file("ORDERS.PRG", program);
    std::string dialogue = std::string(sample_stem) + "\r" + type + "N\r";
    for (auto _ : state) {
        screen display;
        typed_ahead_keys keys(dialogue);
        console con(display, keys);
        posix_file_system files;
        int status = -1;
        try {
            status = run_conversions(con, files, korvat_profile, date_time{});
        } catch (const keys_exhausted&) {
            state.SkipWithError("the run asked more than the dialogue types");
            break;
        }
        if (status != 0) state.SkipWithError("the run did not end with status 0");
        state.PauseTiming();
        restore_program();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(1, type));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                           static_cast<std::int64_t>(program.size()));
}
BENCHMARK(whole_conversion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvat::bench
