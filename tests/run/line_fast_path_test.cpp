// Most lines go from the read buffer straight to the write buffer. Here whole
// runs are held against the loop without that short cut (every line read
// into a string, rewritten, written) on programs full of what makes the
// line rules odd: NUL, LF, lone CR, 1Ah, lines that cross the reader's
// buffer (reads of a few bytes), long lines, and lines the rules change.

#include <random>
#include <stdexcept>

#include "convert/menu_rewriter.h"
#include "convert/module_rewriter.h"
#include "run/program_reader.h"
#include "run/work_writer.h"
#include "tests/run/byte_file_system.h"
#include "tests/run/run_test_fixture.h"

namespace korvat::testing {
namespace {

// The real files, read a few bytes at a time, so that lines end just
// inside, at and beyond the end of what the reader's buffer holds.
class short_read_file_system : public posix_file_system {
public:
    explicit short_read_file_system(unsigned seed) : random_(seed) {}

    int read(file_handle handle, std::span<char> buffer, std::size_t& got) override {
        std::uniform_int_distribution<std::size_t> size(1, random_() % 8 == 0 ? 600 : 40);
        return posix_file_system::read(handle, buffer.first(std::min(buffer.size(), size(random_))), got);
    }

private:
    std::mt19937 random_;
};

// A menu program without "if file" asks nothing.
class plain_menu_io : public menu_io {
public:
    plain_menu_io(program_reader& reader, work_writer& writer) : reader_(reader), writer_(writer) {}
    bool read_line(std::string& line) override { return reader_.read_line(line) == 0; }
    void write_line(std::string_view line) override { writer_.write_line(line); }
    void show_question(std::string_view) override { throw std::logic_error("asked a question"); }
    std::string read_answer() override { throw std::logic_error("asked for an answer"); }

private:
    program_reader& reader_;
    work_writer& writer_;
};

const rename_table& table_for(const rename_tables& tables, char type) {
    return type == 'U' ? tables.update : type == 'I' ? tables.inquiry : tables.report;
}

// The work file as the loop makes it when every line is copied first.
std::string converted_line_by_line(const std::string& program, char type, std::string_view stem) {
    byte_file_system files(program);
    program_reader reader(files, 0, 7);
    work_writer writer(files, 0, 64);
    plain_menu_io menu(reader, writer);
    const rename_tables tables = build_rename_tables(stem, korvat_profile);
    std::string line;
    while (!reader.ended()) {
        reader.read_line(line);
        if (type == 'M') {
            rewrite_menu_line(line, menu);
        } else {
            for (std::string_view ahead : rewrite_module_line(line, table_for(tables, type), stem))
                writer.write_line(ahead);
        }
        writer.write_line(line);
    }
    writer.flush();
    return files.output;
}

std::string random_program(std::mt19937& random) {
    static const std::vector<std::string> texts{
        "   store m_count to m_total", "PROCEDURE ORDERS", "procedure getfld", "      do getfld",
        "      do lookup with 2",     "use orders index orders.ndx", "   set filter to &filt_str",
        "   else",                     "   enddo else",                "",
        "* do no harm, procedure x",   "PROCEDURE ORDERS00",           "dodo do"};
    static const std::vector<std::string> odd_bytes{std::string(1, '\0'), "\n", "\r", "\n\r", "\x1a", "\r\n"};
    std::uniform_int_distribution<int> percent(0, 99);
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
        program += percent(random) < 90 ? "\r\n" : "\r";
    }
    if (percent(random) < 30) program += "last line without an end";
    return program;
}

TEST_F(run_test, gives_the_work_file_of_the_line_by_line_loop) {
    std::mt19937 random(5150);
    for (int round = 0; round < 400; ++round) {
        const std::string program = random_program(random);
        const char type = "UIRM"[round % 4];
        SCOPED_TRACE(::testing::Message() << "round " << round << " type " << type);
        dir.write_file("ORDERS.PRG", program);
        keys.type_line("ORDERS");
        keys.type(std::string(1, type));
        keys.type_line("n");
        short_read_file_system reads(static_cast<unsigned>(round));
        ASSERT_EQ(run(reads), 0);
        ASSERT_EQ(dir.read_file("ORDERS.PRG"), converted_line_by_line(program, type, "ORDERS"));
        std::filesystem::remove(dir / "ORDERS.BAK");
    }
}

}  // namespace
}  // namespace korvat::testing
