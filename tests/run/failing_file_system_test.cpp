/*
 * Runs one fixed sequence of four calls through a wrapper round an in-memory file and checks that
 * just the chosen call gives the chosen error. The results, the call counts and the bytes that
 * reached the inner file together show which call was stopped.
 */
#include "tests/support/failing_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run/byte_file_system.h"

namespace korvat {
namespace {

using testing::byte_file_system;
using testing::failing_file_system;
using testing::fs_call;

// Four calls: write, read, write, remove. Gives each call's result.
std::vector<int> run_calls(failing_file_system& files) {
    char byte = 0;
    std::size_t got = 0;
    // A braced list is evaluated left to right, which fixes these as calls 1 to 4.
    return {files.write(0, std::string_view("a")), files.read(0, std::span<char>(&byte, 1), got),
            files.write(0, std::string_view("b")), files.remove("X")};
}

TEST(failing_file_system, fails_exactly_the_chosen_call) {
    const std::vector<int> clean = {0, 0, 0, 5};  // the inner file system refuses remove
    for (std::size_t n = 1; n <= clean.size(); ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        byte_file_system inner("z");
        failing_file_system files(inner);
        files.fail_call(n, 61);
        std::vector<int> expected = clean;
        expected[n - 1] = 61;
        EXPECT_EQ(run_calls(files), expected);
        EXPECT_TRUE(files.has_failed());
        EXPECT_EQ(files.calls(), 4u);
        EXPECT_EQ(inner.output, n == 1 ? "b" : n == 3 ? "a" : "ab");  // the failed call did nothing
    }

    byte_file_system inner("z");
    failing_file_system files(inner);
    // Counted among writes alone: the second write is the third call, so 75 stands third.
    files.fail_call(2, 75, fs_call::write);
    EXPECT_EQ(run_calls(files), (std::vector<int>{0, 0, 75, 5}));
    EXPECT_EQ(files.calls(fs_call::write), 2u);
    EXPECT_EQ(files.calls(fs_call::read), 1u);
    EXPECT_EQ(inner.output, "a");
    // The input is used up by now, but a read of nothing still returns 0.
    EXPECT_EQ(run_calls(files), clean);  // only once

    failing_file_system untouched(inner);
    EXPECT_EQ(run_calls(untouched), clean);
    EXPECT_FALSE(untouched.has_failed());
}

}  // namespace
}  // namespace korvat
