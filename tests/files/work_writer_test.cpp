#include "files/work_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/dos_error_printer.h"
#include "tests/support/fake_file_system.h"

namespace korvat {
namespace {

using tests::fake_file_system;

constexpr dos_error ok = dos_error::none;

const std::vector<std::string> sample_lines = {"PROCEDURE ORDERS",           "",    "a\nb\r", std::string(300, 'y'),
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
        fake_file_system files;
        work_writer writer(files, file_handle{}, size);
        for (const auto& line : sample_lines) ASSERT_EQ(writer.write_line(line), ok);
        ASSERT_EQ(writer.flush(), ok);
        EXPECT_EQ(files.output, expected);
    }
}

// A line in parts is written as the parts joined: where it fits in what is
// left of the buffer, where it does not, and where it is longer than the
// whole buffer.
TEST(work_writer, writes_a_line_given_in_parts_as_the_parts_joined) {
    const std::string expected = expected_output();
    for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{301}, std::size_t{303},
                             expected.size(), std::size_t{1} << 20}) {
        SCOPED_TRACE("buffer of " + std::to_string(size));
        fake_file_system files;
        work_writer writer(files, file_handle{}, size);
        for (const std::string_view line : sample_lines) {
            const std::size_t third = line.size() / 3;
            const std::array<std::string_view, 3> parts{line.substr(0, third), line.substr(third, third),
                                                        line.substr(2 * third)};
            ASSERT_EQ(writer.write_line(parts), ok);
        }
        ASSERT_EQ(writer.flush(), ok);
        EXPECT_EQ(files.output, expected);
    }
}

TEST(work_writer, collects_lines_into_large_writes) {
    fake_file_system files;
    work_writer writer(files, file_handle{});
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(writer.write_line("STORE 0 TO x"), ok);
    EXPECT_EQ(files.calls(file_call::write), 0u);
    EXPECT_EQ(files.output, "");
    ASSERT_EQ(writer.flush(), ok);
    EXPECT_EQ(files.calls(file_call::write), 1u);
    EXPECT_EQ(files.output.size(), 1000u * 14);
    ASSERT_EQ(writer.flush(), ok);  // nothing left: no empty write
    EXPECT_EQ(files.calls(file_call::write), 1u);
}

TEST(work_writer, keeps_the_first_failure_and_writes_nothing_after_it) {
    for (std::size_t failing : {1u, 2u}) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        fake_file_system files;
        files.fail_call(failing, dos_error::disk_full, file_call::write);
        work_writer writer(files, file_handle{}, 8);
        dos_error first_failure = ok;
        for (const auto& line : sample_lines) {
            const dos_error error = writer.write_line(line);
            if (first_failure == ok) first_failure = error;
            if (first_failure != ok) {
                EXPECT_EQ(error, dos_error::disk_full);
            }
        }
        EXPECT_EQ(first_failure, dos_error::disk_full);
        EXPECT_EQ(writer.flush(), dos_error::disk_full);
        EXPECT_EQ(writer.write_error(), dos_error::disk_full);
        EXPECT_EQ(files.calls(file_call::write), failing);
        EXPECT_EQ(files.output, failing == 1 ? "" : "PROCEDURE ORDERS");  // the long line went out directly
    }
}

TEST(work_writer, a_failed_flush_is_reported_by_flush) {
    fake_file_system files;
    files.fail_call(1, dos_error::path_file_access_error, file_call::write);
    work_writer writer(files, file_handle{});
    EXPECT_EQ(writer.write_line("A"), ok);
    EXPECT_EQ(writer.flush(), dos_error::path_file_access_error);
    EXPECT_EQ(writer.write_line("B"), dos_error::path_file_access_error);
    EXPECT_EQ(writer.flush(), dos_error::path_file_access_error);
    EXPECT_EQ(files.calls(file_call::write), 1u);
}

}  // namespace
}  // namespace korvat
