#include "run/background_flush.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace korvat {
namespace {

// The flush calls of the flusher under test, and the result each gives.
std::atomic<int> flushes{0};
std::atomic<int> failure_of_flush[4];

int counted_flush(int) {
    const int n = flushes++;
    return n < 4 ? failure_of_flush[n].load() : 0;
}

class background_flushes : public ::testing::Test {
protected:
    background_flushes() {
        flushes = 0;
        for (auto& failure : failure_of_flush) failure = 0;
    }
    static constexpr std::size_t interval = 100;
};

TEST_F(background_flushes, a_file_smaller_than_the_interval_is_left_to_the_final_fsync) {
    background_flush flush(-1, interval, counted_flush);
    flush.written(60);
    flush.written(39);
    EXPECT_EQ(flush.finish(), 0);
    EXPECT_EQ(flushes, 0);
}

TEST_F(background_flushes, each_interval_written_asks_for_a_flush_and_finish_waits_for_it) {
    background_flush flush(-1, interval, counted_flush);
    flush.written(100);
    flush.written(250);  // one request however much one write adds
    EXPECT_EQ(flush.finish(), 0);
    // A request made while a flush is under way is left to the next interval.
    EXPECT_GE(flushes, 1);
    EXPECT_LE(flushes, 2);
    flush.written(1000);  // after finish nothing more is flushed
    EXPECT_LE(flushes, 2);
}

TEST_F(background_flushes, the_first_failure_is_kept_for_the_caller) {
    failure_of_flush[0] = EIO;
    failure_of_flush[1] = ENOSPC;
    background_flush flush(-1, interval, counted_flush);
    for (int i = 0; i < 20; ++i) flush.written(interval);
    EXPECT_EQ(flush.finish(), EIO);
    EXPECT_EQ(flush.finish(), EIO);
}

TEST_F(background_flushes, the_destructor_waits_for_a_flush_under_way) {
    {
        background_flush flush(-1, interval, counted_flush);
        flush.written(interval);
    }
    EXPECT_EQ(flushes, 1);
}

}  // namespace
}  // namespace korvat
