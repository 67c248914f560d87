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

// A run of whole lines, with CR LF or with a lone CR, is written as
// write_line of each line makes it: the same bytes in the same writes,
// whether a line fits in what is left of the buffer, fills it to the byte,
// or is longer than the whole buffer, and wherever a CR stands in the
// blocks the run is searched in. Lines of one length after another start
// at every place of the buffer; lines of rising length end at every place.
TEST(work_writer, writes_a_run_of_lines_in_the_writes_of_one_line_at_a_time) {
    std::vector<std::vector<std::string>> programs(1);
    for (std::size_t length = 0; length <= 40; ++length) {
        programs[0].push_back(std::string(length, static_cast<char>('a' + length % 26)));
        programs.emplace_back(9, std::string(length, 'x'));
    }
    programs[0].push_back(std::string(300, 'y'));
    programs[0].push_back(std::string("\0\x1a\x80", 3));
    for (std::size_t size :
         {std::size_t{2}, std::size_t{3}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{18},
          std::size_t{19}, std::size_t{33}, std::size_t{64}, std::size_t{301}, std::size_t{1} << 20}) {
        for (std::size_t program = 0; program < programs.size(); ++program) {
            const std::vector<std::string>& lines = programs[program];
            SCOPED_TRACE("buffer of " + std::to_string(size) +
                         (program == 0 ? ", lines of rising length" : ", lines of " + std::to_string(program - 1)));
            fake_file_system one_at_a_time;
            work_writer by_line(one_at_a_time, file_handle{}, size);
            std::string cr_run, cr_lf_run;
            for (const std::string& line : lines) {
                ASSERT_EQ(by_line.write_line(line), ok);
                cr_run += line + "\r";
                cr_lf_run += line + "\r\n";
            }
            ASSERT_EQ(by_line.flush(), ok);
            for (const bool lone_cr : {true, false}) {
                SCOPED_TRACE(lone_cr ? "lone CR" : "CR LF");
                fake_file_system files;
                work_writer writer(files, file_handle{}, size);
                ASSERT_EQ(lone_cr ? writer.write_cr_lines(cr_run) : writer.write_lines(cr_lf_run), ok);
                ASSERT_EQ(writer.flush(), ok);
                EXPECT_EQ(files.output, one_at_a_time.output);
                EXPECT_EQ(files.writes, one_at_a_time.writes);
            }
        }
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
