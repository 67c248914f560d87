// The two scans written by hand, with SSE2 and with AVX2, each beside the
// same search made with the C library's vectorised memchr (through
// std::string_view::find), over the generated Update program in parts of
// the reader's buffer size: a hand-written scan stays only while its rows
// are the faster ones.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bench/bench_support.h"
#include "convert/pair_search.h"
#include "files/odd_byte_scan.h"

namespace korvat::bench {
namespace {

constexpr std::size_t part_size = std::size_t{1} << 20;
constexpr std::size_t npos = std::string_view::npos;

// As first_odd_byte, a line at a time: the NUL and 1Ah searched once per
// part, then for each line its LF and its CR.
std::size_t first_odd_byte_by_memchr(std::string_view text) {
    const std::size_t stray = std::min(text.find('\0'), text.find('\x1a'));
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t line_feed = text.find('\n', at);
        const std::size_t carriage_return = text.find('\r', at);
        if (carriage_return == npos) return std::min(stray, line_feed == npos ? text.size() : line_feed);
        if (carriage_return + 1 == text.size()) return std::min(stray, text.size());
        if (line_feed != carriage_return + 1) return std::min(stray, std::min(line_feed, carriage_return + 1));
        if (stray < line_feed) return stray;
        at = line_feed + 1;
    }
    return std::min(stray, text.size());
}

// The pairs the module rewriter anchors its patterns on.
constexpr std::array<byte_pair, 5> module_pairs{{{'O', 'C'}, {'&', 'f'}, {'d', 'x'}, {'o', 'c'}, {'d', 'o'}}};

// As pair_search::find_in, with one find per pair, each found again only
// once the search has passed it.
class pair_search_by_find {
public:
    std::size_t find_in(std::string_view text, std::size_t from) {
        std::size_t first = npos;
        for (std::size_t kind = 0; kind < module_pairs.size(); ++kind) {
            if (!searched_ || next_[kind] < from)
                next_[kind] = text.find(std::string_view(module_pairs[kind].data(), 2), from);
            first = std::min(first, next_[kind]);
        }
        searched_ = true;
        return first;
    }

private:
    std::array<std::size_t, module_pairs.size()> next_{};
    bool searched_ = false;
};

template <typename scan>
void over_parts(benchmark::State& state, scan each_part) {
    const std::string_view program = sample_program('U');
    for (auto _ : state) {
        for (std::size_t at = 0; at < program.size(); at += part_size)
            benchmark::DoNotOptimize(each_part(program.substr(at, part_size)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(program.size()));
}

// The rows of a scan: 0 by hand with SSE2, 1 by the library, 2 by hand
// with AVX2 (skipped where the CPU lacks it). Sets the scan's width for
// the row and puts back the one the CPU chose.
class scan_row {
public:
    scan_row(benchmark::State& state, bool& wide_scan, const char* library)
        : wide_scan_(wide_scan), chosen_(wide_scan), row_(state.range(0)) {
        if (row_ == 2 && !chosen_) state.SkipWithError("the CPU has no AVX2");
        wide_scan_ = row_ == 2;
        state.SetLabel(row_ == 0 ? "SSE2" : row_ == 1 ? library : "AVX2");
    }
    ~scan_row() { wide_scan_ = chosen_; }
    scan_row(const scan_row&) = delete;
    scan_row& operator=(const scan_row&) = delete;

    bool by_library() const { return row_ == 1; }

private:
    bool& wide_scan_;
    bool chosen_;
    std::int64_t row_;
};

// Each row finds the first odd byte of every part; a generated program has
// none, so the whole text is passed.
void odd_byte_scan(benchmark::State& state) {
    const scan_row row(state, wide_odd_byte_scan, "memchr");
    const bool by_memchr = row.by_library();
    over_parts(state, [&](std::string_view part) {
        return by_memchr ? first_odd_byte_by_memchr(part) : first_odd_byte(part);
    });
}
BENCHMARK(odd_byte_scan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Each row finds every place of a pair in each part.
void pair_scan(benchmark::State& state) {
    const scan_row row(state, wide_pair_search, "string_view::find");
    const bool by_find = row.by_library();
    constexpr pair_search<module_pairs.size()> anchors{module_pairs};
    over_parts(state, [&](std::string_view part) {
        std::size_t places = 0;
        pair_search_by_find finder;
        for (std::size_t at = 0;; ++at, ++places) {
            at = by_find ? finder.find_in(part, at) : anchors.find_in(part, at);
            if (at == npos) break;
        }
        return places;
    });
}
BENCHMARK(pair_scan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvat::bench
