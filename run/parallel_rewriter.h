#pragma once
// Rewrites a long run of plain lines of an Inquiry, Update or Report
// program on several threads. A line's rewrite depends on nothing but the
// line and the table, so the run is cut into parts at line ends, each part
// is rewritten by itself, and the parts come out in the order of the run:
// together exactly what append_rewritten_module_lines makes of the run.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/rename_tables.h"
#include "run/worker_pool.h"

namespace korvat {

class parallel_rewriter {
public:
    static constexpr std::size_t default_least_part = std::size_t{64} << 10;

    // threads: besides the caller's, started with the first run that is
    // cut. A part is at least least_part bytes.
    explicit parallel_rewriter(std::size_t threads, std::size_t least_part = default_least_part);

    // Without threads of its own a run is better left to the line loop.
    bool has_threads() const { return pool_.threads() != 0; }

    // The shortest run worth cutting: two parts.
    std::size_t least_run() const { return 2 * least_part_; }

    // The rewritten parts of the lines (each ending in CR LF, with no other
    // CR or LF), in order; valid until the next call.
    std::span<const std::string> rewrite(std::string_view lines, const rename_table& table, std::string_view name_stem);

private:
    void cut(std::string_view lines);

    worker_pool pool_;
    const std::size_t least_part_;
    std::vector<std::string_view> parts_;
    std::vector<std::string> rewritten_;  // kept, so their storage is reused
};

}  // namespace korvat
