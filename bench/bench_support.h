#pragma once
// What the benchmarks share: a scratch directory that is the current
// directory while they run, and the generated programs they convert.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvat::bench {

// The size of each generated program: large enough that the buffers of the
// reader and writer turn over many times, small enough for a quick run.
inline constexpr std::size_t sample_size = std::size_t{32} << 20;

// The name stem of every generated program.
inline constexpr std::string_view sample_stem = "ORDERS";

// Makes a fresh directory under the system's temporary directory on first
// use and changes into it; it is removed with all it holds at exit.
void enter_scratch_directory();

// The generated program of type U, I, R or M (made once, then kept).
const std::string& sample_program(char type);

// Writes bytes to a file of the scratch directory; aborts on failure, since
// a benchmark that silently measured nothing would mislead.
void write_file(const std::string& name, std::string_view bytes);

// Reads a whole file of the scratch directory.
std::string read_file(const std::string& name);

}  // namespace korvat::bench
