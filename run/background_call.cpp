/*
 * Passes one call at a time to a worker thread and its result back. start() puts the call in
 * call_, the worker takes it out, runs it and leaves result_, and wait() collects that and makes
 * room for the next start(). asked_ and done_ tell under lock_ how far the call has come.
 */
#include "run/background_call.h"

#include <system_error>
#include <utility>

namespace korvat {

background_call::~background_call() {
    wait();
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void background_call::start(std::function<int()> call) {
    if (!thread_.joinable() && !start_thread()) {
        // No thread to be had: the call is made here and now.
        const int result = call();
        const std::lock_guard<std::mutex> hold(lock_);
        result_ = result;
        asked_ = done_ = true;
        started_ = true;
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        call_ = std::move(call);
        asked_ = true;
        done_ = false;
    }
    started_ = true;
    changed_.notify_all();
}

bool background_call::start_thread() {
    try {
        thread_ = std::thread([this] { call_when_asked(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool background_call::busy() {
    if (!started_) return false;
    const std::lock_guard<std::mutex> hold(lock_);
    return !done_;
}

int background_call::wait() {
    if (!started_) return 0;
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return done_; });
    asked_ = false;
    started_ = false;
    return result_;
}

void background_call::call_when_asked() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        // done_ stays true until the next start(), so a finished call that nobody has waited for
        // yet is not run again.
        changed_.wait(hold, [this] { return stopping_ || (asked_ && !done_); });
        if (stopping_) return;
        const std::function<int()> call = std::move(call_);
        // The call runs without the lock, so that busy() need not wait for its end.
        hold.unlock();
        const int result = call();
        hold.lock();
        result_ = result;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace korvat
