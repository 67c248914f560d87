/*
 * Runs numbered parts of a job on the calling thread and on waiting threads. run() publishes the
 * job under lock_ and raises generation_ to wake the threads; caller and threads then draw part
 * numbers from next_part_ until none is left. The calls of run() must not overlap, since they
 * share one set of job fields.
 */
#include "run/worker_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace korvat {

worker_pool::worker_pool(std::size_t threads) : thread_count_(threads) {}

worker_pool::~worker_pool() {
    {
        // Set under the lock, so a thread about to wait cannot miss the wake-up.
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::size_t worker_pool::threads_for_this_machine(std::size_t limit) {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 for unknown, which must not wrap around: 0 or 1 core
    // gives 0, 8 cores with limit 4 give 4.
    return std::min<std::size_t>(limit, cores > 1 ? cores - 1 : 0);
}

// Where no more threads are to be had, the caller's thread takes the
// parts that no thread does.
void worker_pool::start_threads() {
    // Set first, so a failed start is not tried again; threads started before the failure stay in
    // use.
    threads_tried_ = true;
    try {
        threads_.reserve(thread_count_);
        for (std::size_t i = 0; i < thread_count_; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
}

void worker_pool::run(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    if (count > 1 && !threads_tried_) start_threads();
    {
        const std::lock_guard<std::mutex> hold(lock_);
        job_ = &job;
        count_ = count;
        next_part_ = 0;
        failure_ = nullptr;
        ++generation_;
    }
    if (count > 1) started_.notify_all();
    run_parts();
    std::unique_lock<std::mutex> hold(lock_);
    ended_.wait(hold, [this] { return next_part_ == count_ && running_ == 0; });
    job_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Takes parts of the current job until none is left.
void worker_pool::run_parts() {
    std::unique_lock<std::mutex> hold(lock_);
    // A thread that wakes after the job is over finds no part left and never touches the null
    // job_.
    while (next_part_ < count_) {
        const std::size_t part = next_part_++;
        const auto& job = *job_;  // stays while a part runs: run() waits for it
        ++running_;
        hold.unlock();
        std::exception_ptr thrown;
        try {
            job(part);
        } catch (...) {
            thrown = std::current_exception();
        }
        hold.lock();
        if (thrown && !failure_) failure_ = thrown;
        // Both tests are needed: running_ also drops to 0 between two parts while others are still
        // untaken.
        if (--running_ == 0 && next_part_ == count_) ended_.notify_all();
    }
}

void worker_pool::work() {
    std::size_t seen = 0;
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        started_.wait(hold, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        hold.unlock();
        run_parts();
        hold.lock();
    }
}

}  // namespace korvat
