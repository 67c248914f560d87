/*
 * Drives a pool through run alone and counts in atomics what the parts did, since parts may run on
 * several threads at once. The tests read those counters as soon as run returns or throws, so they
 * pass reliably only if run waits for the parts it handed out.
 */
#include "run/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace korvat {
namespace {

TEST(worker_pool, runs_each_part_of_each_job_once) {
    for (std::size_t threads : {0u, 1u, 3u}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        worker_pool pool(threads);
        for (std::size_t count = 0; count <= 12; ++count) {
            std::vector<std::atomic<int>> runs(count);
            pool.run(count, [&](std::size_t part) { ++runs[part]; });
            for (std::size_t part = 0; part < count; ++part) ASSERT_EQ(runs[part], 1) << "part " << part << " of " << count;
        }
    }
}

TEST(worker_pool, parts_run_side_by_side) {
    // Each part waits until all have begun, which only threads of their own allow.
    worker_pool pool(3);
    std::atomic<int> begun{0};
    // Four parts on a pool of 3 need the calling thread as the fourth. Were one part left queued,
    // the others would spin for good and the test would hang.
    pool.run(4, [&](std::size_t) {
        ++begun;
        while (begun < 4) std::this_thread::yield();
    });
    EXPECT_EQ(begun, 4);
}

TEST(worker_pool, a_failed_part_is_thrown_again_after_every_part_has_ended) {
    worker_pool pool(2);
    std::atomic<int> ended{0};
    EXPECT_THROW(pool.run(6,
                          [&](std::size_t part) {
                              // Counted before the throw, so the failing part is among the 6 as
                              // well.
                              ++ended;
                              if (part == 1) throw std::runtime_error("part 1");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ended, 6);
    // The pool goes on working after a failure.
    pool.run(3, [&](std::size_t) { ++ended; });
    EXPECT_EQ(ended, 9);
}

}  // namespace
}  // namespace korvat
