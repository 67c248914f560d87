#include "run/background_flush.h"

#include <unistd.h>

#include <cerrno>

namespace korvat {

int background_flush::flush_data(int descriptor) {
    for (;;) {
        // EINVAL: nothing to flush on such a file, as for the final fsync.
        if (::fdatasync(descriptor) == 0 || errno == EINVAL) return 0;
        if (errno != EINTR) return errno;
    }
}

background_flush::background_flush(int descriptor, std::size_t interval, flush_call call)
    : descriptor_(descriptor), interval_(interval), call_(call) {}

// Waits for the flush started last, and keeps its failure.
void background_flush::collect() {
    const int failure = flusher_.wait();
    if (first_failure_ == 0) first_failure_ = failure;
}

void background_flush::written(std::size_t bytes) {
    unflushed_ += bytes;
    if (finished_ || unflushed_ < interval_ || flusher_.busy()) return;
    unflushed_ = 0;
    collect();
    flusher_.start([this] { return call_(descriptor_); });
}

int background_flush::finish() {
    collect();
    finished_ = true;
    return first_failure_;
}

}  // namespace korvat
