#pragma once
// Reads the lines of a program file through a large buffer. A line ends at
// CR or CR LF; an LF stays in the line, and so does a CR right after such an
// LF; NUL bytes are dropped; the text ends at the first 1Ah or the physical
// end, and a last line without a line end is read whole. No length limit.
// No read is made once a 1Ah is reached.
//
// The buffer is left unfilled when it is made: a page of it that the file
// never reaches is never touched, so a small program costs the pages its
// text takes, not the whole buffer.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace korvat {

class program_reader {
public:
    program_reader(file_system& files, file_handle handle, std::size_t buffer_size = std::size_t{1} << 20);

    // True when no byte can be read any more: the physical end, a 1Ah next,
    // or a read that failed (read_error() then tells why). Consumes nothing.
    bool ended();

    // Replaces line with the next line, reusing its storage. Returns none,
    // or input_past_end when ended() was true (line and position untouched),
    // or the error of a read that failed during this call (line then holds the bytes
    // taken before the failure; untouched when it failed before any). A NUL
    // between an LF and a CR parts them: that CR ends the line.
    dos_error read_line(std::string& line);

    // The longest run of whole lines from the position, all in the buffer,
    // that read_line gives exactly as they stand: each ends in CR LF and
    // holds no NUL, 1Ah, LF or CR of its own. The view keeps the line ends
    // and is valid until the next call on this reader; empty when the next
    // line is not such a line. Consumes nothing and reads nothing.
    std::string_view plain_lines();

    // The same for lines that end in a lone CR: the longest run of whole
    // lines from the position, all in the buffer, that read_line gives as
    // the text before their CR; each ends in a CR that a byte other than LF
    // follows in the buffer, and holds no NUL, 1Ah or LF.
    std::string_view plain_cr_lines();

    // Moves past the first length bytes of plain_lines() or of
    // plain_cr_lines(), which end a line.
    void skip_plain_lines(std::size_t length);

    // The first read failure that was not the end of the file, else none.
    dos_error read_error() const { return read_error_; }

private:
    enum stop_byte { carriage_return, nul, end_of_text, stop_bytes };

    bool fill();
    std::size_t next_stop();
    void skip_line_feed();
    void take_plain_line(std::string& line);

    file_system& files_;
    file_handle handle_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_;          // of buffer_
    std::size_t position_ = 0;  // the next byte to take
    std::size_t filled_ = 0;    // bytes of buffer_ that hold data
    // Where each stop byte next occurs at or after position_ (filled_ when it
    // does not), so that every byte is searched for each of them only once.
    std::size_t next_[stop_bytes] = {};
    bool searched_[stop_bytes] = {};
    // Where the plain lines from position_ end, while position_ has not
    // passed it: every run that starts at a line in it ends there too.
    std::size_t plain_end_ = 0;
    bool plain_searched_ = false;
    // The same for the lines that end in a lone CR.
    std::size_t cr_plain_end_ = 0;
    bool cr_plain_searched_ = false;
    bool at_end_ = false;
    dos_error read_error_ = dos_error::none;
};

}  // namespace korvat
