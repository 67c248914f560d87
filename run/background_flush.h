#pragma once
// Flushes a file that is being written on a thread of its own, every so
// many bytes, so that the disk takes the data while the conversion goes on
// and the fsync before the commit has little left to wait for. Without it
// that fsync waits for the whole file to reach the disk, by itself about as
// long as the conversion. No thread is started for a file smaller than the
// interval, and where none can be started the final fsync does it all.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace korvat {

class background_flush {
public:
    // Flushes the data of the descriptor: 0, or the errno of the failure.
    using flush_call = int (*)(int descriptor);
    static int flush_data(int descriptor);

    static constexpr std::size_t default_interval = std::size_t{16} << 20;

    explicit background_flush(int descriptor, std::size_t interval = default_interval, flush_call call = flush_data);
    ~background_flush();  // waits for a flush under way
    background_flush(const background_flush&) = delete;
    background_flush& operator=(const background_flush&) = delete;

    // Counts bytes written to the file; asks for a flush each interval.
    void written(std::size_t bytes);

    // Waits for the flushes asked for, stops the thread and returns the errno
    // of the first flush that failed, else 0. A failed flush must reach the
    // caller this way: once the kernel has reported a write-back error to
    // one flush, a later fsync of the same file may not report it again.
    int finish();

private:
    void flush_when_asked();

    const int descriptor_;
    const std::size_t interval_;
    const flush_call call_;
    std::size_t unflushed_ = 0;  // bytes written since the last request
    std::mutex lock_;
    std::condition_variable asked_;
    bool flush_asked_ = false;
    bool stopping_ = false;
    int first_failure_ = 0;
    std::thread flusher_;
};

}  // namespace korvat
