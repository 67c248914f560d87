#pragma once
// Writes the lines of the work file through a large buffer: each line's
// bytes unchanged, then CR LF, and nothing added at the end. The destructor
// writes nothing: what the buffer still holds is written by flush().
//
// A full buffer is written on a thread of its own (background_call) while
// the lines go on into a second one; the calls that follow report its
// failure. One write is under way at a time, so nothing is written after
// a failure, and flush() returns when everything is written.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "run/background_call.h"
#include "run/file_system.h"

namespace korvat {

class work_writer {
public:
    work_writer(file_system& files, file_handle handle, std::size_t buffer_size = std::size_t{1} << 20);

    // Returns 0 or the error of a write that failed, of this call or of a
    // buffer written behind. After the first failure nothing more is
    // written and that error is kept.
    int write_line(std::string_view text);

    // Writes whole lines that already end in CR LF, with the same writes
    // as write_line of each line without its CR LF would make.
    int write_lines(std::string_view lines);

    // Writes out what the buffer holds; 0 or the (first) error.
    int flush();

    int write_error() const { return write_error_; }

private:
    int write_through(std::string_view bytes);
    int hand_over();
    int collect_behind();

    file_system& files_;
    file_handle handle_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int write_error_ = 0;
    std::vector<char> spare_;                  // takes the lines while buffer_ is written
    std::unique_ptr<background_call> behind_;  // last: gone before the buffers
};

}  // namespace korvat
