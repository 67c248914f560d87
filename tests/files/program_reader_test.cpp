/*
 * Feeds program_reader bytes from a fake file system and checks the lines, the end of the text and
 * the errors it reports. A table of format rules is read through read_all with many buffer sizes,
 * so that a rule can't depend on where one fetch stops and the next begins. The other tests look
 * at the fake's position and call count, to see that the reader stops fetching after 1Ah or a
 * failed read.
 */
#include "files/program_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dos_error_printer.h"
#include "tests/support/fake_file_system.h"

namespace korvat {
namespace {

using tests::fake_file_system;
using lines = std::vector<std::string>;

constexpr std::size_t default_buffer = std::size_t{1} << 20;

// Reads every line the way the copy loop does, checking on the way that
// ended() consumes nothing and that reading past the end changes nothing.
lines read_all(file_system& files, std::size_t buffer_size) {
    program_reader reader(files, file_handle{}, buffer_size);
    lines got;
    std::string line;
    // The bound turns a reader that never ends into a failed check below instead of a hanging
    // test.
    for (int guard = 0; guard < 100000; ++guard) {
        if (reader.ended()) break;
        // ended() may have to fetch bytes to find its answer, so a second call must still say the
        // same and the line read next must be complete.
        EXPECT_FALSE(reader.ended());
        EXPECT_EQ(reader.read_line(line), dos_error::none);
        got.push_back(line);
    }
    line = "kept";
    EXPECT_EQ(reader.read_line(line), dos_error::input_past_end);
    EXPECT_EQ(line, "kept");
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.read_error(), dos_error::none);
    return got;
}

struct format_case {
    const char* rule;
    std::string bytes;
    lines expected;
};

// A CR ends a line unless the byte just before it is an LF kept in that line. In "A\n\r\rB" the
// first CR is kept and the second ends the line. In "A\r\n\rB" the LF belongs to the line end, so
// the next CR ends an empty line. A dropped NUL still counts as the byte between. Strings with a
// NUL carry their length, as the constructor would otherwise stop at it.
std::vector<format_case> format_cases() {
    return {
        {"CR LF ends lines", "A\r\nB\r\n", {"A", "B"}},
        {"a lone CR ends a line", "A\rB\r", {"A", "B"}},
        {"LF alone stays in the line", "A\nB\nC\n", {"A\nB\nC\n"}},
        {"CR CR gives an empty line between", "A\r\rB", {"A", "", "B"}},
        {"LF CR inside a line is kept", "A\n\rB\r\n", {"A\n\rB"}},
        {"only one CR is kept after an LF", "A\n\r\rB", {"A\n\r", "B"}},
        {"LF CR LF all stay", "A\n\r\nB\r", {"A\n\r\nB"}},
        {"a CR after the LF of a line end ends a line", "A\r\n\rB", {"A", "", "B"}},
        {"a NUL between LF and CR parts them", std::string("A\n\0\rB", 5), {"A\n", "B"}},
        {"NUL is dropped", std::string("\0A\0B\0\r\n\0", 8), {"AB", ""}},
        {"1Ah ends the text",
         "A\r\nB\x1a"
         "C\r\nD\r\n",
         {"A", "B"}},
        {"CR LF then 1Ah gives no extra line", "A\r\nB\r\n\x1a", {"A", "B"}},
        {"1Ah first",
         "\x1a"
         "A\r\n",
         {}},
        {"a last line without a line end", "A\r\nlast", {"A", "last"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"other bytes unchanged", "\tLo \"q\" \x80\xff\x7f\x01\r\n", {"\tLo \"q\" \x80\xff\x7f\x01"}},
        {"a line of 300 characters", std::string(300, 'x') + "\r\ny", {std::string(300, 'x'), "y"}},
        {"an empty file", "", {}},
    };
}

TEST(program_reader, reads_lines_by_the_format_rules_with_any_buffer_size) {
    for (const format_case& c : format_cases()) {
        SCOPED_TRACE(c.rule);
        // The sizes run from one byte, where CR and LF always come in separate fetches, to one
        // more than the text, where a single fetch holds it whole. Each size needs a fresh fake,
        // since reading moves its position.
        for (std::size_t size = 1; size <= c.bytes.size() + 1; ++size) {
            SCOPED_TRACE("buffer of " + std::to_string(size));
            fake_file_system files(c.bytes);
            EXPECT_EQ(read_all(files, size), c.expected);
        }
        fake_file_system files(c.bytes);
        EXPECT_EQ(read_all(files, default_buffer), c.expected);
    }
}

TEST(program_reader, reads_a_line_far_longer_than_its_buffer) {
    std::string big(3 * default_buffer + 17, 'x');
    // The LF is the first byte of the second buffer and the NUL the first of the third. The LF
    // must stay in the line and the NUL drop out, so expected is one byte shorter.
    big[default_buffer] = '\n';
    big[2 * default_buffer] = '\0';
    std::string expected = big;
    expected.erase(2 * default_buffer, 1);
    fake_file_system files(big + "\r\nend");
    EXPECT_EQ(read_all(files, default_buffer), (lines{expected, "end"}));
}

TEST(program_reader, stays_ended_at_1ah_without_reading_on) {
    fake_file_system files(
        "A\r\n\x1a"
        "B\r\n");
    // With two bytes a fetch, the first gives "A" and CR, the second LF and 1Ah. "B" would come
    // with a third, which must not be made.
    program_reader reader(files, file_handle{}, 2);
    std::string line;
    ASSERT_EQ(reader.read_line(line), dos_error::none);
    EXPECT_TRUE(reader.ended());
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.read_line(line), dos_error::input_past_end);
    EXPECT_EQ(line, "A");
    EXPECT_EQ(files.position, 4u);  // the 1Ah was the last byte fetched
}

TEST(program_reader, a_failed_read_ends_the_text_and_is_kept) {
    // The first read gives "AB\r", the second fails.
    fake_file_system files("AB\rCD\r\n");
    files.fail_call(2, dos_error::path_file_access_error, file_call::read);
    program_reader reader(files, file_handle{}, 3);
    std::string line = "old";
    // The line is complete at its CR, so it is handed over although the call returns the failure
    // of the next fetch.
    EXPECT_EQ(reader.read_line(line), dos_error::path_file_access_error);  // the LF after the CR was looked for
    EXPECT_EQ(line, "AB");
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.read_error(), dos_error::path_file_access_error);
    // The failure is returned once. Later calls see a text that has ended, and read_error() still
    // tells why.
    EXPECT_EQ(reader.read_line(line), dos_error::input_past_end);
    EXPECT_EQ(line, "AB");
    EXPECT_EQ(files.calls(file_call::read), 2u);  // no read after the failure
}

TEST(program_reader, a_failed_first_read_is_seen_by_ended_and_read_line) {
    for (bool ask_ended_first : {false, true}) {
        SCOPED_TRACE(ask_ended_first ? "ended() first" : "read_line() first");
        fake_file_system files("A\r\n");
        files.fail_call(1, dos_error::disk_full, file_call::read);
        program_reader reader(files, file_handle{});
        std::string line = "old";
        if (ask_ended_first) {
            // ended() can only say true, so when it meets the failure first, read_line gives
            // input_past_end and the cause is left to read_error(). In the other order read_line
            // returns the failure itself. No byte was read either way, so line keeps its old text.
            EXPECT_TRUE(reader.ended());
            EXPECT_EQ(reader.read_line(line), dos_error::input_past_end);
        } else {
            EXPECT_EQ(reader.read_line(line), dos_error::disk_full);
        }
        EXPECT_EQ(line, "old");
        EXPECT_TRUE(reader.ended());
        EXPECT_EQ(reader.read_error(), dos_error::disk_full);
    }
}

}  // namespace
}  // namespace korvat
