// generate_program: writes a large program in the generated style.
//
//   generate_program --type U --stem ORDERS --size 200M [--seed 1] FILE
//   generate_program --short-lines --type U --size 200M FILE
//   generate_program --every-line-rewritten --size 200M FILE
//   generate_program --cr-line-ends --type U --size 200M FILE
//   generate_program --type M --calls 26000 FILE
//   generate_program --single-line 100M FILE
//
// --no-patterns writes the same program with every letter of each line
// that a rule would rewrite turned into x (X in upper case): the same
// lines of the same lengths, none of which holds a pattern, so that the
// time a converter takes beyond it is the time of the rewritten lines.
// Sizes take K, M or G (powers of 1024). FILE "-" is the standard output.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/program_generator.h"
#include "convert/module_rewriter.h"
#include "convert/rename_tables.h"

namespace {

using korvat::bench::generator_options;

struct command_line {
    generator_options options;
    std::size_t size = std::size_t{1} << 20;
    std::size_t single_line = 0;
    bool every_line_rewritten = false;  // an Update program whose every line a rule rewrites
    bool cr_line_ends = false;          // lines that end in CR alone
    bool no_patterns = false;           // the rewritten lines with their letters made x
    std::string output;
};

[[noreturn]] void usage() {
    std::fputs(
        "usage: generate_program [--type U|I|R|M] [--stem NAME] [--seed N] [--size BYTES] [--short-lines]\n"
        "                        [--calls N] [--cr-line-ends] [--no-patterns] FILE\n"
        "       generate_program --every-line-rewritten [--size BYTES] [--cr-line-ends] [--no-patterns] FILE\n"
        "       generate_program --single-line BYTES FILE\n",
        stderr);
    std::exit(2);
}

std::size_t parse_size(std::string_view text) {
    char* end = nullptr;
    std::string copy(text);
    unsigned long long value = std::strtoull(copy.c_str(), &end, 10);
    if (end == copy.c_str()) usage();
    std::string_view unit(end);
    if (unit == "K")
        value <<= 10;
    else if (unit == "M")
        value <<= 20;
    else if (unit == "G")
        value <<= 30;
    else if (!unit.empty())
        usage();
    return static_cast<std::size_t>(value);
}

command_line parse(int argc, char** argv) {
    command_line parsed;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool has_value = i + 1 < argc;
        if (arg == "--type" && has_value) {
            std::string_view type = argv[++i];
            if (type.size() != 1 || std::string_view("UIRM").find(type[0]) == std::string_view::npos) usage();
            parsed.options.type = type[0];
        } else if (arg == "--stem" && has_value) {
            parsed.options.stem = argv[++i];
        } else if (arg == "--seed" && has_value) {
            parsed.options.seed = parse_size(argv[++i]);
        } else if (arg == "--size" && has_value) {
            parsed.size = parse_size(argv[++i]);
        } else if (arg == "--every-line-rewritten") {
            parsed.every_line_rewritten = true;
        } else if (arg == "--cr-line-ends") {
            parsed.cr_line_ends = true;
        } else if (arg == "--short-lines") {
            parsed.options.short_lines = true;
        } else if (arg == "--calls" && has_value) {
            parsed.options.calls = parse_size(argv[++i]);
        } else if (arg == "--no-patterns") {
            parsed.no_patterns = true;
        } else if (arg == "--single-line" && has_value) {
            parsed.single_line = parse_size(argv[++i]);
        } else if (parsed.output.empty() && !arg.starts_with("--")) {
            parsed.output = arg;
        } else {
            usage();
        }
    }
    if (parsed.output.empty()) usage();
    if (parsed.options.calls != 0 && parsed.options.type != 'M') usage();
    if (parsed.no_patterns && parsed.options.type == 'M') usage();
    return parsed;
}

bool put(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

const korvat::rename_table& table_of(const korvat::rename_tables& tables, char type) {
    if (type == 'I') return tables.inquiry;
    if (type == 'R') return tables.report;
    return tables.update;
}

// The lines of CR LF that a rule would rewrite, each letter made x or X.
// A line so changed must then hold no pattern at all, not even one that
// no rule applies to, or the converter would treat it apart from the
// plain lines; the generator stops if one does.
std::string without_patterns(const std::string& lines, const command_line& parsed) {
    static const korvat::rename_tables tables =
        korvat::build_rename_tables(parsed.options.stem, korvat::korvat_profile);
    const korvat::rename_table& table = table_of(tables, parsed.options.type);
    const std::string_view stem = parsed.options.stem;
    std::string out;
    out.reserve(lines.size());
    std::string line;
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find("\r\n", start);
        if (end == std::string::npos) end = lines.size();
        line.assign(lines, start, end - start);
        if (korvat::module_line_may_change(line, table, stem)) {
            for (char& byte : line) {
                if (byte >= 'a' && byte <= 'z') byte = 'x';
                if (byte >= 'A' && byte <= 'Z') byte = 'X';
            }
            std::string whole = line + "\r\n";
            if (korvat::module_line_may_change(line, table, stem) ||
                korvat::module_unchanged_lines(whole, stem) != whole.size()) {
                std::fprintf(stderr, "generate_program: a pattern stays in \"%s\"\n", line.c_str());
                std::exit(1);
            }
        }
        out += line;
        if (end < lines.size()) out += "\r\n";
        start = end + 2;
    }
    return out;
}

// A chunk of whole lines, its patterns and line ends as asked.
bool put_lines(std::FILE* file, const std::string& lines, const command_line& parsed) {
    if (parsed.no_patterns) {
        const std::string text = without_patterns(lines, parsed);
        return put(file, parsed.cr_line_ends ? korvat::bench::with_cr_line_ends(text) : text);
    }
    return put(file, parsed.cr_line_ends ? korvat::bench::with_cr_line_ends(lines) : lines);
}

// Writes in chunks of whole lines so that a program of gigabytes needs
// little memory.
bool write_program(std::FILE* file, const command_line& parsed) {
    constexpr std::size_t chunk_size = std::size_t{1} << 20;
    if (parsed.single_line > 0) return put(file, korvat::bench::generate_single_line(parsed.single_line));
    if (parsed.every_line_rewritten) {
        const std::string chunk = korvat::bench::every_line_rewritten(chunk_size);
        for (std::size_t written = 0; written < parsed.size; written += chunk.size())
            if (!put_lines(file, chunk, parsed)) return false;
        return true;
    }
    korvat::bench::program_generator generator(parsed.options, korvat::korvat_profile);
    std::string chunk;
    generator.append_head(chunk);
    std::size_t written = 0;
    while (!generator.done() && (parsed.options.calls != 0 || written + chunk.size() < parsed.size)) {
        generator.append_block(chunk);
        if (chunk.size() >= chunk_size) {
            if (!put_lines(file, chunk, parsed)) return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    return put_lines(file, chunk, parsed);
}

}  // namespace

int main(int argc, char** argv) {
    command_line parsed = parse(argc, argv);
    bool to_stdout = parsed.output == "-";
    std::FILE* file = to_stdout ? stdout : std::fopen(parsed.output.c_str(), "wb");
    if (file == nullptr) {
        std::perror(parsed.output.c_str());
        return 1;
    }
    bool ok = write_program(file, parsed);
    if (!to_stdout) ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::perror(parsed.output.c_str());
        return 1;
    }
    return 0;
}
