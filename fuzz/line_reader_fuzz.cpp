// The program reader against a byte-at-a-time reading of the line rules,
// through buffers of every size and reads that come back short; and each
// run of lines it offers written as its lines one at a time would be.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "files/program_reader.h"
#include "files/work_writer.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/fake_file_system.h"

namespace {

using korvat::tests::fake_file_system;

// The rules taken one byte at a time over the whole text, as plainly as
// they can be written.
std::vector<std::string> reference_lines(std::string_view bytes) {
    std::size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::string line;
        bool after_kept_lf = false;
        while (at < bytes.size()) {
            char byte = bytes[at++];
            if (byte == '\r' && !after_kept_lf) {
                if (at < bytes.size() && bytes[at] == '\n') ++at;
                break;
            }
            after_kept_lf = byte == '\n';
            if (byte != '\0') line += byte;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A run goes to the work file as its lines one at a time would: the same
// bytes in the same writes, through a write buffer of the given size.
void check_run_writes(std::string_view run, bool lone_cr, std::span<const std::string> run_lines,
                      std::size_t buffer_size) {
    fake_file_system by_run, by_line;
    korvat::work_writer run_writer(by_run, korvat::file_handle{}, buffer_size);
    korvat::work_writer line_writer(by_line, korvat::file_handle{}, buffer_size);
    if (lone_cr)
        run_writer.write_cr_lines(run);
    else
        run_writer.write_lines(run);
    for (const std::string& line : run_lines) line_writer.write_line(line);
    if (korvat::failed(run_writer.flush()) || korvat::failed(line_writer.flush()) || by_run.output != by_line.output ||
        by_run.writes != by_line.writes)
        std::abort();
}

// Takes the run of whole lines at the position, if any, line by line: one
// of CR LF lines, else one of lone-CR lines; false when there is none.
bool take_run(korvat::program_reader& reader, std::vector<std::string>& lines, std::size_t buffer_size) {
    const std::size_t first = lines.size();
    if (const std::string_view run = reader.plain_lines(); !run.empty()) {
        if (!run.ends_with("\r\n")) std::abort();  // a run holds whole lines only
        for (std::string_view line : korvat::tests::crlf_lines(run)) lines.emplace_back(line);
        check_run_writes(run, false, std::span(lines).subspan(first), buffer_size);
        reader.skip_plain_lines(run.size());
        return true;
    }
    const std::string_view run = reader.plain_cr_lines();
    if (run.empty()) return false;
    if (!run.ends_with('\r')) std::abort();
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t end = run.find('\r', at);
        lines.emplace_back(run.substr(at, end - at));
        at = end + 1;
    }
    check_run_writes(run, true, std::span(lines).subspan(first), buffer_size);
    reader.skip_plain_lines(run.size());
    return true;
}

// With by_runs, the runs of plain lines are taken as the conversion takes
// them, in between lines read one by one.
std::vector<std::string> read_all(std::string_view bytes, std::size_t buffer_size, std::size_t read_limit,
                                  bool by_runs = false) {
    fake_file_system file{std::string(bytes)};
    file.limit_reads([read_limit] { return read_limit; });
    korvat::file_handle handle{};
    std::string disk_name;
    korvat::folder_handle folder{};
    std::string part;
    korvat::file_id id;
    if (korvat::failed(file.open_folder("FUZZ.PRG", folder, part)) ||
        korvat::failed(file.open_for_reading(folder, part, handle, disk_name, id)))
        std::abort();
    korvat::program_reader reader(file, handle, buffer_size);
    std::vector<std::string> lines;
    std::string line = "kept";
    while (!reader.ended()) {
        if (by_runs && take_run(reader, lines, buffer_size)) continue;
        if (korvat::failed(reader.read_line(line))) std::abort();
        lines.push_back(line);
        if (lines.size() > bytes.size() + 1) std::abort();  // a line per byte at most
    }
    // Past the end the line is left as it was and the end stays the end.
    std::string before = line;
    if (reader.read_line(line) != korvat::dos_error::input_past_end || line != before || !reader.ended() ||
        korvat::failed(reader.read_error()))
        std::abort();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = reference_lines(bytes);
    // Every buffer size from 1 up; past a few hundred bytes a sample of them.
    std::vector<std::size_t> sizes;
    for (std::size_t s = 1; s <= size + 1 && (s <= 64 || size <= 256); ++s) sizes.push_back(s);
    for (std::size_t s = 128; s <= size + 1; s *= 2) sizes.push_back(s);
    sizes.push_back(size + 1);
    sizes.push_back(std::size_t{1} << 20);
    for (std::size_t buffer_size : sizes) {
        if (read_all(bytes, buffer_size, bytes.size() + 1) != expected) std::abort();
        if (read_all(bytes, buffer_size, bytes.size() + 1, true) != expected) std::abort();
    }
    // A file system that hands out fewer bytes than asked for.
    for (std::size_t limit : {1, 2, 3, 7}) {
        if (read_all(bytes, 16, limit) != expected) std::abort();
        if (read_all(bytes, 16, limit, true) != expected) std::abort();
    }
    return 0;
}
