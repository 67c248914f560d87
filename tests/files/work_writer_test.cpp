#include "files/work_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run/byte_file_system.h"
#include "tests/support/failing_file_system.h"

namespace korvat {
namespace {

using testing::byte_file_system;
using testing::failing_file_system;
using testing::fs_call;

const std::vector<std::string> sample_lines = {"PROCEDURE ORDERS", "", "a\nb\r", std::string(300, 'y'),
                                               std::string("\0\x1a\x80", 3), "last"};

std::string expected_output() {
    std::string text;
    for (const auto& line : sample_lines) text += line + "\r\n";
    return text;
}

TEST(work_writer, writes_each_line_with_cr_lf_and_nothing_at_the_end_for_any_buffer_size) {
    const std::string expected = expected_output();
    for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{301},
                             std::size_t{302}, std::size_t{303}, expected.size(), std::size_t{1} << 20}) {
        SCOPED_TRACE("buffer of " + std::to_string(size));
        byte_file_system files;
        work_writer writer(files, 0, size);
        for (const auto& line : sample_lines) ASSERT_EQ(writer.write_line(line), 0);
        ASSERT_EQ(writer.flush(), 0);
        EXPECT_EQ(files.output, expected);
    }
}

TEST(work_writer, collects_lines_into_large_writes) {
    byte_file_system bytes;
    failing_file_system files(bytes);
    work_writer writer(files, 0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(writer.write_line("STORE 0 TO x"), 0);
    EXPECT_EQ(files.calls(fs_call::write), 0u);
    EXPECT_EQ(bytes.output, "");
    ASSERT_EQ(writer.flush(), 0);
    EXPECT_EQ(files.calls(fs_call::write), 1u);
    EXPECT_EQ(bytes.output.size(), 1000u * 14);
    ASSERT_EQ(writer.flush(), 0);  // nothing left: no empty write
    EXPECT_EQ(files.calls(fs_call::write), 1u);
}

TEST(work_writer, keeps_the_first_failure_and_writes_nothing_after_it) {
    for (std::size_t failing : {1u, 2u}) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        byte_file_system bytes;
        failing_file_system files(bytes);
        files.fail_call(failing, 61, fs_call::write);
        work_writer writer(files, 0, 8);
        int first_failure = 0;
        for (const auto& line : sample_lines) {
            const int error = writer.write_line(line);
            if (first_failure == 0) first_failure = error;
            if (first_failure != 0) {
                EXPECT_EQ(error, 61);
            }
        }
        EXPECT_EQ(first_failure, 61);
        EXPECT_EQ(writer.flush(), 61);
        EXPECT_EQ(writer.write_error(), 61);
        EXPECT_EQ(files.calls(fs_call::write), failing);
        EXPECT_EQ(bytes.output, failing == 1 ? "" : "PROCEDURE ORDERS");  // the long line went out directly
    }
}

TEST(work_writer, a_failed_flush_is_reported_by_flush) {
    byte_file_system bytes;
    failing_file_system files(bytes);
    files.fail_call(1, 75, fs_call::write);
    work_writer writer(files, 0);
    EXPECT_EQ(writer.write_line("A"), 0);
    EXPECT_EQ(writer.flush(), 75);
    EXPECT_EQ(writer.write_line("B"), 75);
    EXPECT_EQ(writer.flush(), 75);
    EXPECT_EQ(files.calls(fs_call::write), 1u);
}

}  // namespace
}  // namespace korvat
