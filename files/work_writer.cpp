#include "files/work_writer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvat {

namespace {

constexpr std::string_view line_end = "\r\n";

}  // namespace

work_writer::work_writer(file_system& files, file_handle handle, std::size_t buffer_size)
    : files_(files),
      handle_(handle),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max(buffer_size, line_end.size()))),
      size_(std::max(buffer_size, line_end.size())) {}

dos_error work_writer::write_out(std::string_view bytes) {
    if (!failed(write_error_) && !bytes.empty()) write_error_ = files_.write(handle_, bytes);
    return write_error_;
}

dos_error work_writer::write_line(std::string_view text) { return write_line(std::span(&text, 1)); }

dos_error work_writer::write_line(std::span<const std::string_view> parts) {
    if (failed(write_error_)) return write_error_;
    std::size_t size = line_end.size();
    for (std::string_view part : parts) size += part.size();
    if (size > size_ - used_) {
        if (failed(flush())) return write_error_;
        // A line longer than the buffer goes out directly, without a copy.
        if (size > size_) {
            for (std::string_view part : parts)
                if (failed(write_out(part))) return write_error_;
            parts = {};
        }
    }
    for (std::string_view part : parts) {
        if (!part.empty()) std::memcpy(free_space(), part.data(), part.size());
        used_ += part.size();
    }
    std::memcpy(free_space(), line_end.data(), line_end.size());
    used_ += line_end.size();
    return dos_error::none;
}

dos_error work_writer::write_lines(std::string_view lines) {
    while (!lines.empty() && !failed(write_error_)) {
        // The buffer takes the whole lines that fit, as line by line; the
        // first line that does not fit goes by itself.
        const std::size_t room = size_ - used_;
        std::size_t fit = lines.size();
        if (fit > room) {
            const std::size_t last_line_feed = room == 0 ? std::string_view::npos : lines.rfind('\n', room - 1);
            fit = last_line_feed == std::string_view::npos ? 0 : last_line_feed + 1;
        }
        if (fit == 0) {
            const std::size_t line_end_at = lines.find(line_end);
            write_line(lines.substr(0, line_end_at));
            lines.remove_prefix(line_end_at + line_end.size());
            continue;
        }
        std::memcpy(free_space(), lines.data(), fit);
        used_ += fit;
        lines.remove_prefix(fit);
    }
    return write_error_;
}

// Lines of a lone CR are short, so a search and a copy for each would cost
// more than the line: each 16 bytes are copied into the buffer as they are
// searched for the CR, and where the line then fits, its CR LF goes behind
// it. A line that does not fit, or whose search would pass the end of the
// text or of the buffer, goes through write_line, so the writes are the
// same.
dos_error work_writer::write_cr_lines(std::string_view lines) {
    const char* in = lines.data();
    const char* const end = in + lines.size();
    while (in != end && !failed(write_error_)) {
        const char* const line = in;
#if defined(__SSE2__)
        constexpr std::size_t block = 16;
        char* out = free_space();
        const char* const limit = buffer_.get() + size_;
        unsigned found = 0;
        while (static_cast<std::size_t>(end - in) >= block && static_cast<std::size_t>(limit - out) >= block) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
            if (found != 0) break;
            in += block;
            out += block;
        }
        if (found != 0) {
            const auto before = static_cast<std::size_t>(__builtin_ctz(found));
            in += before;
            out += before;
            if (static_cast<std::size_t>(limit - out) >= line_end.size()) {
                std::memcpy(out, line_end.data(), line_end.size());
                used_ = static_cast<std::size_t>(out - buffer_.get()) + line_end.size();
            } else {
                write_line(std::string_view(line, static_cast<std::size_t>(in - line)));
            }
            ++in;
            continue;
        }
#endif
        const auto* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
        const char* const line_end_at = cr ? cr : end;
        write_line(std::string_view(line, static_cast<std::size_t>(line_end_at - line)));
        in = cr ? cr + 1 : end;
    }
    return write_error_;
}

dos_error work_writer::flush() {
    write_out(std::string_view(buffer_.get(), used_));
    used_ = 0;
    return write_error_;
}

}  // namespace korvat
