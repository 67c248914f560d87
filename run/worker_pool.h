#pragma once
// A few threads that run the parts of one job side by side: run(count, job)
// calls job(0) to job(count - 1), the caller's thread taking part, and
// returns when every call has returned. The threads start with the first
// job of more than one part and wait, using no CPU, between jobs; where
// none can be started, the caller's thread runs every part.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvat {

class worker_pool {
public:
    explicit worker_pool(std::size_t threads);
    ~worker_pool();
    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    // The threads besides the caller's.
    std::size_t threads() const { return thread_count_; }

    // The first exception a part threw is thrown again here, after all
    // parts have ended.
    void run(std::size_t count, const std::function<void(std::size_t)>& job);

    // The threads a pool should have on this machine: one per further
    // core, at most limit.
    static std::size_t threads_for_this_machine(std::size_t limit);

private:
    void work();
    void run_parts();
    void start_threads();

    const std::size_t thread_count_;
    std::vector<std::thread> threads_;
    bool threads_tried_ = false;
    std::mutex lock_;
    std::condition_variable started_, ended_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_part_ = 0;      // the next part not yet taken
    std::size_t running_ = 0;        // parts taken and not yet ended
    std::size_t generation_ = 0;     // counts the jobs, so a thread takes part once per job
    std::exception_ptr failure_;
    bool stopping_ = false;
};

}  // namespace korvat
