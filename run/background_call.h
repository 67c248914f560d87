#pragma once
// Runs one call at a time on a thread of its own while the caller goes on:
// the program reader reads its next part this way and the work writer
// writes its last one, so that copying bytes in and out of the kernel no
// longer holds up the conversion. The thread starts with the first call
// and waits, using no CPU, between calls. Where no thread can be started,
// start() makes the call itself.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace korvat {

class background_call {
public:
    background_call() = default;
    ~background_call();  // waits for a call under way: what it uses may go next
    background_call(const background_call&) = delete;
    background_call& operator=(const background_call&) = delete;

    // Starts the call; one started before must have been waited for.
    void start(std::function<int()> call);
    bool started() const { return started_; }

    // True while the call started last has not returned; does not wait.
    bool busy();

    // Waits for the call started last and returns its result; 0 when none
    // is started.
    int wait();

private:
    void call_when_asked();
    bool start_thread();

    bool started_ = false;  // by the caller's thread only
    std::mutex lock_;
    std::condition_variable changed_;
    std::function<int()> call_;
    bool asked_ = false;
    bool done_ = false;
    bool stopping_ = false;
    int result_ = 0;
    std::thread thread_;
};

}  // namespace korvat
