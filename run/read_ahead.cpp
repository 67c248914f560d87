/*
 * One mutex and one condition variable carry a request to the reader thread and its result back.
 * start() sets asked_, the thread reads and sets done_, and wait() takes the result and clears
 * asked_. Each start() needs its wait() before the next.
 */
#include "run/read_ahead.h"

namespace korvat {

read_ahead::read_ahead(file_system& files, file_handle handle) : files_(files), handle_(handle) {}

read_ahead::~read_ahead() {
    {
        std::unique_lock<std::mutex> hold(lock_);
        // Passes at once when nothing is asked; done_ covers a result that wait() never took.
        changed_.wait(hold, [this] { return !asked_ || done_; });
        stopping_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable()) reader_.join();
}

void read_ahead::start(std::span<char> buffer) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        buffer_ = buffer;
        asked_ = true;
        done_ = false;
    }
    started_ = true;
    if (!reader_.joinable()) reader_ = std::thread([this] { read_when_asked(); });
    changed_.notify_all();
}

int read_ahead::wait(std::size_t& got) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return done_; });
    asked_ = false;
    started_ = false;
    got = got_;
    return failure_;
}

void read_ahead::read_when_asked() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        // done_ stays true after a read, so one request is not read twice.
        changed_.wait(hold, [this] { return stopping_ || (asked_ && !done_); });
        if (stopping_) return;
        const std::span<char> buffer = buffer_;
        hold.unlock();
        std::size_t got = 0;
        const int failure = files_.read(handle_, buffer, got);
        hold.lock();
        failure_ = failure;
        got_ = got;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace korvat
