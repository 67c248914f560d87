#pragma once
// Reads the lines of a program file through a large buffer. A line ends at
// CR or CR LF; an LF stays in the line, and so does a CR right after such an
// LF; NUL bytes are dropped; the text ends at the first 1Ah or the physical
// end, and a last line without a line end is read whole. No length limit.

#include <cstddef>
#include <string>
#include <vector>

#include "run/file_system.h"

namespace korvat {

class program_reader {
public:
    program_reader(file_system& files, file_handle handle, std::size_t buffer_size = std::size_t{1} << 20);

    // True when no byte can be read any more: the physical end, a 1Ah next,
    // or a read that failed (read_error() then tells why). Consumes nothing.
    bool ended();

    // Replaces line with the next line, reusing its storage. Returns 0, or
    // 62 when ended() was true (line and position untouched), or the error
    // of a failed read.
    int read_line(std::string& line);

    // The first read failure that was not the end of the file, else 0.
    int read_error() const { return read_error_; }
};

}  // namespace korvat
