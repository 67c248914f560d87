#pragma once
// Reads the next part of a file on a thread of its own while the caller
// works on the part before, so that copying the bytes out of the kernel
// no longer holds up the conversion. One read at a time; the thread
// starts with the first read and waits, using no CPU, between reads.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <thread>

#include "run/file_system.h"

namespace korvat {

class read_ahead {
public:
    read_ahead(file_system& files, file_handle handle);
    ~read_ahead();  // waits for a read under way: the handle may be closed next
    read_ahead(const read_ahead&) = delete;
    read_ahead& operator=(const read_ahead&) = delete;

    // Starts file_system::read into buffer, which must stay until wait().
    void start(std::span<char> buffer);
    bool started() const { return started_; }

    // Waits for the read started last and gives its result.
    int wait(std::size_t& got);

private:
    void read_when_asked();

    file_system& files_;
    const file_handle handle_;
    bool started_ = false;  // by the caller's thread only
    std::mutex lock_;
    std::condition_variable changed_;
    std::span<char> buffer_;
    bool asked_ = false;
    bool done_ = false;
    bool stopping_ = false;
    int failure_ = 0;
    std::size_t got_ = 0;
    std::thread reader_;
};

}  // namespace korvat
