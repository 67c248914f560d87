// The whole conversion of a generated program through the run driver, as
// korvat runs it, with the answers typed ahead and the screen kept only as
// a model: the line loop, the files and the renames, without a terminal.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/program_generator.h"
#include "console/console.h"
#include "console/screen.h"
#include "files/posix_file_system.h"
#include "run/run_driver.h"
#include "tests/support/queued_keys.h"

namespace korvat::bench {
namespace {

using korvat::tests::keys_exhausted;
using korvat::tests::queued_keys;

// The programs converted: the four types as generated, then two awkward
// inputs, each an Update program, so that no case falls off a cliff unseen:
// every line one that a rule rewrites, and line ends of CR alone, where no
// line goes over in a run.
struct conversion_case {
    const char* label;
    char type;
};
constexpr conversion_case conversion_cases[] = {
    {"U", 'U'}, {"I", 'I'}, {"R", 'R'}, {"M", 'M'}, {"U, every line rewritten", 'U'}, {"U, CR line ends", 'U'},
};

std::string program_of(std::size_t index) {
    if (index == 4) return every_line_rewritten(sample_size);
    if (index == 5) return with_cr_line_ends(sample_program('U'));
    return sample_program(conversion_cases[index].type);
}

// The name, the type, a Procedure for each program a menu calls, and no
// more files: each byte one key, typed ahead.
std::vector<std::string> dialogue_for(std::string_view program, char type) {
    std::string dialogue = std::string(sample_stem) + "\r" + type;
    if (type == 'M') {
        for (std::size_t at = program.find("if file("); at != std::string_view::npos;
             at = program.find("if file(", at + 1))
            dialogue += "P\r";
    }
    dialogue += "N\r";
    std::vector<std::string> keys;
    for (char key : dialogue) keys.emplace_back(1, key);
    return keys;
}

// Puts the unconverted text back under the program's name for the next run.
void restore_program() {
    std::remove("ORDERS.PRG");
    std::rename("ORDERS.BAK", "ORDERS.PRG");
}

void whole_conversion(benchmark::State& state) {
    const conversion_case& which = conversion_cases[state.range(0)];
    const std::string program = program_of(static_cast<std::size_t>(state.range(0)));
    write_file("ORDERS.PRG", program);
    const std::vector<std::string> dialogue = dialogue_for(program, which.type);
    for (auto _ : state) {
        screen display;
        queued_keys keys(dialogue);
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
    state.SetLabel(which.label);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(program.size()));
}
BENCHMARK(whole_conversion)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvat::bench
