// Most lines go from the read buffer straight to the write buffer. Here whole
// runs are held against the line loop without that short cut (every line
// read into a string, rewritten, written) on programs full of what makes the
// line rules odd: NUL, LF, lone CR, 1Ah, lines that cross the reader's
// buffer (reads of a few bytes), long lines, and lines the rules change.
// Runs of whole lines go over in one copy; they are held against the same
// loop with small buffers, down to the writes they make.

#include <functional>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "convert/menu_rewriter.h"
#include "files/program_reader.h"
#include "files/work_writer.h"
#include "run/line_loop.h"
#include "run/program_type.h"
#include "tests/support/dos_error_printer.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/run_fixture.h"

namespace korvat::tests {
namespace {

// Reads of a few bytes at a time, so that lines end just inside, at and
// beyond the end of what the reader's buffer holds.
std::function<std::size_t()> short_reads(unsigned seed) {
    return [random = std::mt19937(seed)]() mutable {
        std::uniform_int_distribution<std::size_t> size(1, random() % 8 == 0 ? 600 : 40);
        return size(random);
    };
}

struct buffer_sizes {
    std::size_t reader;
    std::size_t writer;
};

// A menu program without "if file" asks nothing.
class plain_menu_io : public menu_io {
public:
    plain_menu_io(program_reader& reader, work_writer& writer) : reader_(reader), writer_(writer) {}
    bool read_line(std::string& line) override { return !failed(reader_.read_line(line)); }
    void write_line(std::string_view line) override { writer_.write_line(line); }
    void show_question(std::string_view) override { throw std::logic_error("asked a question"); }
    std::string read_answer() override { throw std::logic_error("asked for an answer"); }

private:
    program_reader& reader_;
    work_writer& writer_;
};

// The reader and the writer as the line loop takes them; without runs, no
// line is offered to its fast step.
class reader_and_writer {
public:
    reader_and_writer(program_reader& reader, work_writer& writer, bool by_runs)
        : reader_(reader), writer_(writer), by_runs_(by_runs) {}

    bool program_file_ended() { return reader_.ended(); }
    bool read_program_line(std::string& line) { return !failed(reader_.read_line(line)); }
    std::string_view plain_program_lines() { return by_runs_ ? reader_.plain_lines() : std::string_view(); }
    std::string_view plain_program_cr_lines() { return by_runs_ ? reader_.plain_cr_lines() : std::string_view(); }
    void skip_program_lines(std::size_t length) { reader_.skip_plain_lines(length); }
    void write_work_line(std::string_view text) { writer_.write_line(text); }
    void write_work_line(std::span<const std::string_view> parts) { writer_.write_line(parts); }
    void write_work_lines(std::string_view lines) { writer_.write_lines(lines); }
    void write_work_cr_lines(std::string_view lines) { writer_.write_cr_lines(lines); }

private:
    program_reader& reader_;
    work_writer& writer_;
    bool by_runs_;
};

// The work file, and its writes (whose sizes show that a run written in one
// copy flushes where the lines written one by one would), as the line loop
// makes them when every line is copied first; with by_runs, the runs of
// lines no rule touches go over in one copy, as in the run.
fake_file_system converted(const std::string& program, char type, std::string_view stem, buffer_sizes sizes,
                           bool by_runs) {
    fake_file_system files(program);
    program_reader reader(files, file_handle{}, sizes.reader);
    work_writer writer(files, file_handle{}, sizes.writer);
    plain_menu_io menu(reader, writer);
    reader_and_writer loop_files(reader, writer, by_runs);
    const rename_tables tables = build_rename_tables(stem, korvat_profile);
    std::string line;
    convert_program_lines(
        loop_files, rewriter_of_type(program_type_of_key(std::string(1, type)).value(), tables, stem, menu), line);
    writer.flush();
    return files;
}

std::string converted_line_by_line(const std::string& program, char type, std::string_view stem) {
    return converted(program, type, stem, {.reader = 7, .writer = 64}, false).output;
}

std::string random_program(std::mt19937& random) {
    static const std::vector<std::string> texts{"   store m_count to m_total",
                                                "PROCEDURE ORDERS",
                                                "procedure getfld",
                                                "      do getfld",
                                                "      do lookup with 2",
                                                "use orders index orders.ndx",
                                                "   set filter to &filt_str",
                                                "   else",
                                                "   enddo else",
                                                "",
                                                "* do no harm, procedure x",
                                                "PROCEDURE ORDERS00",
                                                "dodo do"};
    static const std::vector<std::string> odd_bytes{std::string(1, '\0'), "\n", "\r", "\n\r", "\x1a", "\r\n"};
    std::uniform_int_distribution<int> percent(0, 99);
    // Most programs end their lines in CR LF, some mostly in a lone CR.
    const int cr_lf_share = percent(random) < 70 ? 90 : 10;
    std::string program;
    for (int lines = percent(random) * 3; lines > 0; --lines) {
        const int roll = percent(random);
        if (roll < 3) {
            program += std::string(1 + random() % 3000, "ab do x"[random() % 7]);
        } else if (roll < 12) {
            program += odd_bytes[random() % odd_bytes.size()];
        } else if (roll == 12 && percent(random) < 20) {
            program += '\x1a';
        }
        program += texts[random() % texts.size()];
        program += percent(random) < cr_lf_share ? "\r\n" : "\r";
    }
    if (percent(random) < 30) program += "last line without an end";
    return program;
}

TEST_F(run_test, gives_the_work_file_of_the_line_by_line_loop) {
    std::mt19937 random(5150);
    for (int round = 0; round < 400; ++round) {
        const std::string program = random_program(random);
        const char type = "UIRM"[round % 4];
        SCOPED_TRACE(testing::Message() << "round " << round << " type " << type);
        dir.write_file("ORDERS.PRG", program);
        type_one_conversion(keys, "ORDERS", std::string(1, type));
        auto reads = fake_file_system::passing_to(disk);
        reads.limit_reads(short_reads(static_cast<unsigned>(round)));
        ASSERT_EQ(run(reads), 0);
        ASSERT_EQ(dir.read_file("ORDERS.PRG"), converted_line_by_line(program, type, "ORDERS"));
        std::filesystem::remove(dir / "ORDERS.BAK");
    }
}

// Long runs of lines, ending in CR LF or in a lone CR, fill the reader's
// buffer many times over; an odd line now and then ends a run, and a NUL or
// LF crosses a buffer end.
TEST_F(run_test, a_long_program_gives_the_work_file_of_the_line_by_line_loop) {
    static const std::vector<std::string> texts{
        "   store m_count to m_total", "procedure getfld",           "      do getfld",  "      do lookup with 2",
        "use orders index orders.ndx", "   set filter to &filt_str", "PROCEDURE ORDERS", ""};
    for (const std::string_view line_end : {"\r\n", "\r"}) {
        std::mt19937 random(90210);
        std::string program;
        while (program.size() < (std::size_t{5} << 20)) {
            for (int lines = 1000 + static_cast<int>(random() % 20000); lines > 0; --lines)
                (program += texts[random() % texts.size()]) += line_end;
            program += random() % 2 ? std::string(1, '\0') : "\n";
        }
        for (const char type : {'U', 'I', 'R'}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (line_end == "\r" ? ", lone CR" : ", CR LF"));
            dir.write_file("ORDERS.PRG", program);
            type_one_conversion(keys, "ORDERS", std::string(1, type));
            ASSERT_EQ(run(), 0);
            const std::string expected =
                converted(program, type, "ORDERS", {.reader = std::size_t{1} << 16, .writer = std::size_t{1} << 20},
                          false)
                    .output;
            ASSERT_TRUE(dir.read_file("ORDERS.PRG") == expected) << "the work file differs from the line by line loop";
            std::filesystem::remove(dir / "ORDERS.BAK");
        }
    }
}

TEST(plain_line_runs, give_the_bytes_and_the_writes_of_the_line_by_line_loop) {
    std::mt19937 random(2024);
    for (int round = 0; round < 600; ++round) {
        const std::string program = random_program(random);
        const char type = "UIRM"[round % 4];
        const buffer_sizes sizes{.reader = 1 + random() % 200, .writer = 2 + random() % 120};
        SCOPED_TRACE(testing::Message() << "round " << round << " type " << type << " buffers " << sizes.reader << "/"
                                        << sizes.writer);
        const fake_file_system by_lines = converted(program, type, "ORDERS", sizes, false);
        const fake_file_system by_runs = converted(program, type, "ORDERS", sizes, true);
        ASSERT_EQ(by_runs.output, by_lines.output);
        ASSERT_EQ(by_runs.writes, by_lines.writes);
    }
}

// Whatever makes a line odd, at every place of lines of every width, and
// so at every place of the 16-byte blocks the runs are searched in (a CR
// at the end of one block, its LF at the start of the next): the run ends
// where that line begins.
TEST(plain_line_runs, end_where_the_first_odd_line_begins) {
    for (std::size_t width = 0; width < 18; ++width) {
        const std::string line = std::string(width, 'x') + "\r\n";
        std::string plain;
        for (int i = 0; i < 5; ++i) plain += line;
        for (char odd : {'\0', '\x1a', '\n', '\r'}) {
            for (std::size_t at = 0; at < plain.size(); ++at) {
                std::string program = plain;
                program[at] = odd;
                if (program == plain || (at == 0 && odd == '\x1a')) continue;  // unchanged, or no text at all
                SCOPED_TRACE(testing::Message() << "width " << width << " byte " << int{odd} << " at " << at);
                fake_file_system files(program);
                program_reader reader(files, file_handle{}, 1024);
                ASSERT_FALSE(reader.ended());
                ASSERT_EQ(reader.plain_lines(), std::string_view(plain).substr(0, at / line.size() * line.size()));
            }
        }
        fake_file_system files(plain);
        program_reader reader(files, file_handle{}, 1024);
        ASSERT_FALSE(reader.ended());
        EXPECT_EQ(reader.plain_lines(), plain);
    }
}

TEST(plain_line_runs, hold_only_lines_whose_line_end_is_read) {
    struct example {
        std::string program;
        std::size_t run;
    };
    const std::vector<example> examples{
        {"do x\r\nlast", 6}, {"do x\r\nlast\r", 6}, {"do x\r\n\r\n", 8}, {"\r\n", 2}, {"\nx\r\n", 0},
    };
    for (const example& e : examples) {
        SCOPED_TRACE(e.program);
        fake_file_system files(e.program);
        program_reader reader(files, file_handle{}, 1024);
        ASSERT_FALSE(reader.ended());
        EXPECT_EQ(reader.plain_lines(), std::string_view(e.program).substr(0, e.run));
    }
}

// A run of lone-CR lines ends before a line that holds an LF, a NUL or a
// 1Ah, before a CR LF line, and before a CR whose next byte is not yet read.
TEST(plain_line_runs, of_lone_cr_lines_hold_only_lines_whose_line_end_is_read) {
    struct example {
        std::string program;
        std::size_t run;
    };
    const std::vector<example> examples{
        {"do x\rlast", 5}, {"do x\r", 0},  {"a\rb\r\nc", 2}, {"a\rb\nc\rd", 2}, {std::string("a\r\0b\rx", 6), 2},
        {"a\r\x1a", 2},    {"\r\r\rx", 3}, {"a\r\nb\rc", 0}, {"\nx\ry", 0},     {"ab\rcd\ref\rg", 9},
    };
    for (const example& e : examples) {
        SCOPED_TRACE(testing::PrintToString(e.program));
        fake_file_system files(e.program);
        program_reader reader(files, file_handle{}, 1024);
        ASSERT_FALSE(reader.ended());
        EXPECT_EQ(reader.plain_cr_lines(), std::string_view(e.program).substr(0, e.run));
    }
}

TEST(plain_line_runs, go_on_to_the_same_end_after_part_of_them_is_taken) {
    fake_file_system files("ab\r\ncd\r\nef\rgh\r\n");
    program_reader reader(files, file_handle{}, 1024);
    ASSERT_FALSE(reader.ended());
    ASSERT_EQ(reader.plain_lines(), "ab\r\ncd\r\n");
    reader.skip_plain_lines(4);
    EXPECT_EQ(reader.plain_lines(), "cd\r\n");
    std::string line;
    ASSERT_EQ(reader.read_line(line), dos_error::none);
    EXPECT_EQ(reader.plain_lines(), "");
    ASSERT_EQ(reader.read_line(line), dos_error::none);
    EXPECT_EQ(line, "ef");
    EXPECT_EQ(reader.plain_lines(), "gh\r\n");
}

}  // namespace
}  // namespace korvat::tests
