/*
 * Keeps the state the benchmarks share for the whole process: one scratch directory and a cache of
 * generated programs, both function-local statics built on first use. Writing a file enters the
 * directory first; reading one relies on that having happened already, since names are relative to
 * the current directory. A failure aborts, which runs no destructors, so the directory then stays
 * on disk.
 */
#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "bench/program_generator.h"

namespace korvat::bench {
namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "engine_bench: %s\n", what.c_str());
    std::abort();
}

// Leaves the directory before removing it, so that nothing holds it open.
class scratch_directory {
public:
    scratch_directory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvat-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so pattern holds the real
        // path only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch directory");
        path_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~scratch_directory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace

void enter_scratch_directory() { static scratch_directory directory; }

const std::string& sample_program(char type) {
    static std::map<char, std::string> programs;
    auto found = programs.find(type);
    if (found == programs.end()) {
        generator_options options{.type = type, .stem = std::string(sample_stem), .seed = 1};
        // Inserting into a map moves no existing element, so a reference returned for one type
        // stays valid when another is added.
        found = programs.emplace(type, generate_program(options, korvat_profile, sample_size)).first;
    }
    return found->second;
}

void write_file(const std::string& name, std::string_view bytes) {
    enter_scratch_directory();
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors of bytes still buffered, which the destructor would swallow.
    if (!out.flush()) fail("cannot write " + name);
}

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) fail("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace korvat::bench
