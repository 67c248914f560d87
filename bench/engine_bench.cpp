// The engine in process, each part alone, in bytes per second of program
// text, beside a plain copy of the same bytes with read(2) and write(2):
// the speed the line loop is measured against.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "convert/menu_rewriter.h"
#include "convert/module_rewriter.h"
#include "convert/rename_tables.h"
#include "files/posix_file_system.h"
#include "files/program_reader.h"
#include "files/work_writer.h"
#include "run/line_loop.h"
#include "run/line_rewriter.h"
#include "run/program_type.h"
#include "tests/support/crlf_lines.h"

namespace korvat::bench {
namespace {

using korvat::tests::crlf_lines;

constexpr std::size_t copy_buffer_size = std::size_t{1} << 20;

void check(bool ok, benchmark::State& state, const char* what) {
    if (!ok) state.SkipWithError(what);
}

std::int64_t processed(const benchmark::State& state, std::size_t bytes) {
    return static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes);
}

void plain_copy(benchmark::State& state) {
    const std::string& program = sample_program('U');
    write_file("COPYSRC.PRG", program);
    std::vector<char> buffer(copy_buffer_size);
    for (auto _ : state) {
        int in = ::open("COPYSRC.PRG", O_RDONLY);
        int out = ::open("COPYDST.PRG", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t got = 0;
        while ((got = ::read(in, buffer.data(), buffer.size())) > 0) {
            check(::write(out, buffer.data(), static_cast<std::size_t>(got)) == got, state, "write failed");
        }
        ::close(in);
        ::close(out);
    }
    state.SetBytesProcessed(processed(state, program.size()));
}
BENCHMARK(plain_copy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader and the writer over buffers of 64 KiB, 256 KiB and 1 MiB (the
// size the run uses): the buffer that stays in the cache may win.
void program_reader_alone(benchmark::State& state) {
    const std::string& program = sample_program('U');
    write_file("READSRC.PRG", program);
    posix_file_system files;
    folder_handle folder{};
    std::string part;
    check(!failed(files.open_folder("READSRC.PRG", folder, part)), state, "folder failed");
    std::string line;
    for (auto _ : state) {
        file_handle handle{};
        std::string disk_name;
        file_id id;
        check(!failed(files.open_for_reading(folder, part, handle, disk_name, id)), state, "open failed");
        program_reader reader(files, handle, static_cast<std::size_t>(state.range(0)));
        std::size_t lines = 0;
        while (!reader.ended()) {
            reader.read_line(line);
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
        check(!failed(files.close(handle)), state, "close failed");
    }
    files.close_folder(folder);
    state.SetBytesProcessed(processed(state, program.size()));
}
BENCHMARK(program_reader_alone)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void work_writer_alone(benchmark::State& state) {
    const std::vector<std::string_view> lines = crlf_lines(sample_program('U'));
    enter_scratch_directory();
    posix_file_system files;
    folder_handle folder{};
    std::string part;
    check(!failed(files.open_folder("WRITEDST.$$$", folder, part)), state, "folder failed");
    for (auto _ : state) {
        file_handle handle{};
        file_id id;
        state.PauseTiming();
        (void)files.remove(folder, part,
                           std::nullopt);  // the work file is only ever made new; none there the first time
        state.ResumeTiming();
        check(!failed(files.open_for_writing(folder, part, handle, id)), state, "open failed");
        work_writer writer(files, handle, static_cast<std::size_t>(state.range(0)));
        for (std::string_view line : lines) writer.write_line(line);
        check(!failed(writer.flush()), state, "flush failed");
        check(!failed(files.close(handle)), state, "close failed");
    }
    files.close_folder(folder);
    state.SetBytesProcessed(processed(state, sample_program('U').size()));
}
BENCHMARK(work_writer_alone)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the rewriter benchmarks cost without the rewriting: each line copied
// into the reused current line, as the reader hands it over.
void line_copy_alone(benchmark::State& state) {
    const std::vector<std::string_view> lines = crlf_lines(sample_program('U'));
    std::string current;
    for (auto _ : state) {
        for (std::string_view line : lines) {
            current.assign(line);
            benchmark::DoNotOptimize(current.data());
        }
    }
    state.SetBytesProcessed(processed(state, sample_program('U').size()));
}
BENCHMARK(line_copy_alone)->Unit(benchmark::kMillisecond);

// Each line is copied into the reused current line first, as the reader
// hands it over; the extra lines of a filter block are counted, not written.
void module_rewriter_alone(benchmark::State& state) {
    char type = "UIR"[state.range(0)];
    const std::vector<std::string_view> lines = crlf_lines(sample_program(type));
    const rename_tables tables = build_rename_tables(sample_stem, korvat_profile);
    const rename_table& table = table_of_type(tables, program_type_of_key(std::string(1, type)).value());
    std::string current;
    for (auto _ : state) {
        std::size_t extra = 0;
        for (std::string_view line : lines) {
            current.assign(line);
            extra += rewrite_module_line(current, table, sample_stem).size();
            benchmark::DoNotOptimize(current.data());
        }
        benchmark::DoNotOptimize(extra);
    }
    state.SetLabel(std::string(1, type));
    state.SetBytesProcessed(processed(state, sample_program(type).size()));
}
BENCHMARK(module_rewriter_alone)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The menu rewriter in the line loop over lines in memory, every called
// program a Procedure; no run of lines is offered to the loop's fast step.
class memory_menu_io : public menu_io {
public:
    explicit memory_menu_io(const std::vector<std::string_view>& lines) : lines_(lines) {}

    bool read_line(std::string& line) override {
        if (at_ == lines_.size()) return false;
        line.assign(lines_[at_++]);
        return true;
    }
    void write_line(std::string_view line) override { written_ += line.size() + 2; }
    bool program_file_ended() const { return at_ == lines_.size(); }
    bool read_program_line(std::string& line) { return read_line(line); }
    std::string_view plain_program_lines() const { return {}; }
    std::string_view plain_program_cr_lines() const { return {}; }
    void skip_program_lines(std::size_t) {}
    void write_work_line(std::string_view line) { write_line(line); }
    void write_work_line(std::span<const std::string_view> parts) {
        for (std::string_view part : parts) written_ += part.size();
        written_ += 2;
    }
    void write_work_lines(std::string_view lines) { written_ += lines.size(); }
    void write_work_cr_lines(std::string_view lines) {
        written_ += lines.size() + static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\r'));
    }
    void show_question(std::string_view question) override { written_ += question.size(); }
    std::string read_answer() override { return "P"; }
    std::size_t written() const { return written_; }

private:
    const std::vector<std::string_view>& lines_;
    std::size_t at_ = 0;
    std::size_t written_ = 0;
};

void menu_rewriter_alone(benchmark::State& state) {
    const std::vector<std::string_view> lines = crlf_lines(sample_program('M'));
    std::string current;
    for (auto _ : state) {
        memory_menu_io io(lines);
        convert_program_lines(io, menu_line_rewriter(io), current);
        benchmark::DoNotOptimize(io.written());
    }
    state.SetBytesProcessed(processed(state, sample_program('M').size()));
}
BENCHMARK(menu_rewriter_alone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvat::bench
