#pragma once
// Writes the lines of the work file through a large buffer: each line's
// bytes unchanged, then CR LF, and nothing added at the end. The destructor
// writes nothing: what the buffer still holds is written by flush().
//
// The buffer is left unfilled when it is made, so a small work file costs
// the pages its text takes, not the whole buffer.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "files/file_system.h"

namespace korvat {

class work_writer {
public:
    work_writer(file_system& files, file_handle handle, std::size_t buffer_size = std::size_t{1} << 20);

    // Returns none or the error of a write that failed. After the first
    // failure nothing more is written and that error is kept.
    dos_error write_line(std::string_view text);

    // Writes one line given in parts, as write_line of the parts joined.
    dos_error write_line(std::span<const std::string_view> parts);

    // Writes whole lines that already end in CR LF, with the same writes
    // as write_line of each line without its CR LF would make.
    dos_error write_lines(std::string_view lines);

    // Writes whole lines that each end in a lone CR and hold no other CR, as
    // write_line of each line without its CR makes them: with CR LF.
    dos_error write_cr_lines(std::string_view lines);

    // Writes out what the buffer holds; none or the (first) error.
    dos_error flush();

    dos_error write_error() const { return write_error_; }

private:
    dos_error write_out(std::string_view bytes);
    char* free_space() { return buffer_.get() + used_; }

    file_system& files_;
    file_handle handle_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_;  // of buffer_
    std::size_t used_ = 0;
    dos_error write_error_ = dos_error::none;
};

}  // namespace korvat
