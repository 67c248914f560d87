#include "tests/support/fake_file_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/dos_error_printer.h"
#include "tests/support/each_file_call.h"

namespace korvat {
namespace {

using tests::fake_file_system;

// Four calls: write, read, write, remove. Gives each call's result.
std::vector<dos_error> run_calls(fake_file_system& files) {
    char byte = 0;
    std::size_t got = 0;
    return {files.write(file_handle{}, std::string_view("a")),
            files.read(file_handle{}, std::span<char>(&byte, 1), got),
            files.write(file_handle{}, std::string_view("b")), files.remove(folder_handle{}, "X", std::nullopt)};
}

constexpr dos_error ok = dos_error::none;

TEST(fake_file_system, fails_exactly_the_chosen_call) {
    // The file in memory refuses remove.
    const std::vector<dos_error> clean = {ok, ok, ok, dos_error::illegal_function_call};
    for (std::size_t n = 1; n <= clean.size(); ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        fake_file_system files("z");
        files.fail_call(n, dos_error::disk_full);
        std::vector<dos_error> expected = clean;
        expected[n - 1] = dos_error::disk_full;
        EXPECT_EQ(run_calls(files), expected);
        EXPECT_TRUE(files.has_failed());
        EXPECT_EQ(files.calls(), 4u);
        EXPECT_EQ(files.output, n == 1 ? "b" : n == 3 ? "a" : "ab");  // the failed call did nothing
    }

    fake_file_system files("z");
    files.fail_call(2, dos_error::path_file_access_error, file_call::write);
    EXPECT_EQ(run_calls(files),
              (std::vector<dos_error>{ok, ok, dos_error::path_file_access_error, dos_error::illegal_function_call}));
    EXPECT_EQ(files.calls(file_call::write), 2u);
    EXPECT_EQ(files.calls(file_call::read), 1u);
    EXPECT_EQ(files.output, "a");
    EXPECT_EQ(run_calls(files), clean);  // only once

    fake_file_system inner("z");
    auto untouched = fake_file_system::passing_to(inner);
    EXPECT_EQ(run_calls(untouched), clean);
    EXPECT_FALSE(untouched.has_failed());
}

// Several failures chosen for one run, as a fault test that checks which
// of them is told: each fails its own call, a call chosen twice gives the
// error chosen first, and has_failed waits for all of them.
TEST(fake_file_system, fails_every_chosen_call) {
    fake_file_system files("z");
    files.fail_call(2, dos_error::disk_full, file_call::write);
    files.fail_call(2, dos_error::path_file_access_error);  // the read
    files.fail_call(3, dos_error::bad_file_number);         // the second write as well
    EXPECT_FALSE(files.has_failed());
    EXPECT_EQ(run_calls(files), (std::vector<dos_error>{ok, dos_error::path_file_access_error, dos_error::disk_full,
                                                        dos_error::illegal_function_call}));
    EXPECT_EQ(files.output, "a");
    EXPECT_TRUE(files.has_failed());

    fake_file_system not_all("z");
    not_all.fail_call(1, dos_error::disk_full, file_call::write);
    not_all.fail_call(1, dos_error::disk_full, file_call::sync);  // never made
    EXPECT_EQ(run_calls(not_all)[0], dos_error::disk_full);
    EXPECT_FALSE(not_all.has_failed());
}

// Every call of the seam is counted under its own kind and passed on as
// itself, and each that can fail can be made to fail: a call the fake let
// through uncounted could never fail in the fault tests.
TEST(fake_file_system, counts_passes_on_and_fails_every_call_of_the_seam) {
    for (const file_call call : all_file_calls) {
        SCOPED_TRACE(std::string(file_call_name(call)));
        fake_file_system inner("z");
        auto files = fake_file_system::passing_to(inner);
        std::size_t acted = 0;
        files.before_call(1, call, [&] { ++acted; });
        (void)make_file_call(files, call);
        EXPECT_EQ(files.calls(call), 1u);
        EXPECT_EQ(files.calls(), 1u);
        EXPECT_EQ(inner.calls(call), 1u);
        EXPECT_EQ(acted, 1u);
        if (!can_fail(call)) {
            EXPECT_THROW(files.fail_call(1, dos_error::disk_full, call), std::invalid_argument);
            continue;
        }
        fake_file_system failing("z");
        failing.fail_call(1, dos_error::disk_full, call);
        EXPECT_EQ(make_file_call(failing, call), dos_error::disk_full);
        EXPECT_TRUE(failing.has_failed());
    }
}

// The short reads and the meddling of the fault tests: a fake that did
// neither would let those tests pass without testing anything.
TEST(fake_file_system, shortens_reads_and_acts_before_the_chosen_call) {
    fake_file_system files("abcdef");
    std::size_t most = 4;
    files.limit_reads([&] { return most--; });
    std::vector<std::size_t> calls_seen;
    files.before_call(2, file_call::read, [&] { calls_seen.push_back(files.calls(file_call::read)); });
    char buffer[16];
    std::vector<std::size_t> sizes;
    for (std::size_t got = 1; got != 0;) {
        ASSERT_EQ(files.read(file_handle{}, buffer, got), ok);
        sizes.push_back(got);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 2, 0}));
    EXPECT_EQ(calls_seen, std::vector<std::size_t>{2});  // once, when the second read was counted

    auto over = fake_file_system::passing_to(files);
    files.position = 0;
    over.limit_reads([] { return std::size_t{1}; });
    std::size_t got = 0;
    ASSERT_EQ(over.read(file_handle{}, buffer, got), ok);
    EXPECT_EQ(got, 1u);
    ASSERT_EQ(over.write(file_handle{}, std::string_view("xyz")), ok);
    EXPECT_EQ(files.output, "xyz");
    EXPECT_EQ(over.writes, std::vector<std::size_t>{3});
}

}  // namespace
}  // namespace korvat
