// generate_program: writes a large program in the generated style.
//
//   generate_program --type U --stem ORDERS --size 200M [--seed 1] FILE
//   generate_program --single-line 100M FILE
//
// Sizes take K, M or G (powers of 1024). FILE "-" is the standard output.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/program_generator.h"

namespace {

using korvat::bench::generator_options;

struct command_line {
    generator_options options;
    std::size_t size = std::size_t{1} << 20;
    std::size_t single_line = 0;
    std::string output;
};

[[noreturn]] void usage() {
    std::fputs(
        "usage: generate_program [--type U|I|R|M] [--stem NAME] [--seed N] [--size BYTES] FILE\n"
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
        } else if (arg == "--single-line" && has_value) {
            parsed.single_line = parse_size(argv[++i]);
        } else if (parsed.output.empty() && !arg.starts_with("--")) {
            parsed.output = arg;
        } else {
            usage();
        }
    }
    if (parsed.output.empty()) usage();
    return parsed;
}

bool put(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Writes in chunks so that a program of gigabytes needs little memory.
bool write_program(std::FILE* file, const command_line& parsed) {
    if (parsed.single_line > 0) return put(file, korvat::bench::generate_single_line(parsed.single_line));
    korvat::bench::program_generator generator(parsed.options, korvat::korvat_profile);
    std::string chunk;
    generator.append_head(chunk);
    std::size_t written = 0;
    while (written + chunk.size() < parsed.size) {
        generator.append_block(chunk);
        if (chunk.size() >= (std::size_t{1} << 20)) {
            if (!put(file, chunk)) return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    return put(file, chunk);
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
