#include "run/background_flush.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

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

background_flush::~background_flush() { finish(); }

void background_flush::written(std::size_t bytes) {
    unflushed_ += bytes;
    if (unflushed_ < interval_) return;
    unflushed_ = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (stopping_) return;
        flush_asked_ = true;
    }
    if (!flusher_.joinable()) {
        try {
            flusher_ = std::thread([this] { flush_when_asked(); });
        } catch (const std::system_error&) {
            return;  // no thread to be had: the fsync before the commit does it all
        }
    }
    asked_.notify_one();
}

int background_flush::finish() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    asked_.notify_one();
    if (flusher_.joinable()) flusher_.join();
    return first_failure_;
}

// Requests that come while a flush is under way are met by one more flush.
void background_flush::flush_when_asked() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        asked_.wait(hold, [this] { return flush_asked_ || stopping_; });
        if (!flush_asked_) return;
        flush_asked_ = false;
        hold.unlock();
        const int failure = call_(descriptor_);
        hold.lock();
        if (first_failure_ == 0) first_failure_ = failure;
    }
}

}  // namespace korvat
