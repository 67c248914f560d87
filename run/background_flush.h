#pragma once
// Flushes a file that is being written on a thread of its own, every so
// many bytes, so that the disk takes the data while the conversion goes on
// and the fsync before the commit has little left to wait for. Without it
// that fsync waits for the whole file to reach the disk, by itself about as
// long as the conversion. No thread is started for a file smaller than the
// interval; where none can be started, each flush is made in place.

#include <cstddef>

#include "run/background_call.h"

namespace korvat {

class background_flush {
public:
    // Flushes the data of the descriptor: 0, or the errno of the failure.
    using flush_call = int (*)(int descriptor);
    static int flush_data(int descriptor);

    static constexpr std::size_t default_interval = std::size_t{16} << 20;

    explicit background_flush(int descriptor, std::size_t interval = default_interval, flush_call call = flush_data);

    // Counts bytes written to the file; starts a flush each interval, unless
    // the one before is still under way (the next interval asks again).
    void written(std::size_t bytes);

    // Waits for a flush under way and returns the errno of the first flush
    // that failed, else 0; nothing is flushed after. A failed flush must
    // reach the caller this way: once the kernel has reported a write-back
    // error to one flush, a later fsync of the same file may not report it
    // again.
    int finish();

private:
    void collect();

    const int descriptor_;
    const std::size_t interval_;
    const flush_call call_;
    std::size_t unflushed_ = 0;  // bytes written since the last flush started
    bool finished_ = false;
    int first_failure_ = 0;
    background_call flusher_;  // last: gone first, waiting for its flush
};

}  // namespace korvat
