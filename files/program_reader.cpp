#include "files/program_reader.h"

#include <algorithm>
#include <cstring>

#include "files/dos_error.h"
#include "files/odd_byte_scan.h"

namespace korvat {

namespace {

constexpr char carriage_return_byte = '\r';
constexpr char line_feed_byte = '\n';
constexpr char end_of_text_byte = '\x1a';
constexpr char stop_byte_values[] = {carriage_return_byte, '\0', end_of_text_byte};

}  // namespace

program_reader::program_reader(file_system& files, file_handle handle, std::size_t buffer_size)
    : files_(files),
      handle_(handle),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(buffer_size, 1))),
      size_(std::max<std::size_t>(buffer_size, 1)) {}

bool program_reader::fill() {
    if (at_end_) return false;
    std::size_t got = 0;
    const dos_error failure = files_.read(handle_, {buffer_.get(), size_}, got);
    if (failed(failure) || got == 0) {
        if (!failed(read_error_)) read_error_ = failure;
        at_end_ = true;
        position_ = filled_ = 0;
        return false;
    }
    position_ = 0;
    filled_ = got;
    plain_searched_ = false;
    cr_plain_searched_ = false;
    std::fill(std::begin(searched_), std::end(searched_), false);
    return true;
}

// The position of the first stop byte at or after position_, or filled_.
std::size_t program_reader::next_stop() {
    std::size_t stop = filled_;
    for (int kind = 0; kind < stop_bytes; ++kind) {
        if (!searched_[kind] || next_[kind] < position_) {
            const void* hit = std::memchr(buffer_.get() + position_, stop_byte_values[kind], filled_ - position_);
            next_[kind] = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.get()) : filled_;
            searched_[kind] = true;
        }
        stop = std::min(stop, next_[kind]);
    }
    return stop;
}

bool program_reader::ended() {
    if (at_end_) return true;
    if (position_ == filled_ && !fill()) return true;
    if (buffer_[position_] == end_of_text_byte) at_end_ = true;
    return at_end_;
}

// A CR that ends a line takes a directly following LF with it.
void program_reader::skip_line_feed() {
    if (position_ == filled_ && !fill()) return;
    if (buffer_[position_] == line_feed_byte) ++position_;
}

std::string_view program_reader::plain_lines() {
    if (at_end_ || position_ == filled_) return {};
    if (!plain_searched_ || plain_end_ < position_) {
        const std::string_view rest(buffer_.get() + position_, filled_ - position_);
        // memrchr, vectorised, where rfind goes a byte at a time: with CR
        // line ends this search is made for every line.
        const std::size_t odd = first_odd_byte(rest);
        const auto* last_line_feed = static_cast<const char*>(::memrchr(rest.data(), line_feed_byte, odd));
        plain_end_ = last_line_feed ? static_cast<std::size_t>(last_line_feed + 1 - buffer_.get()) : position_;
        plain_searched_ = true;
    }
    return {buffer_.get() + position_, plain_end_ - position_};
}

// A CR that an LF follows ends a CR LF line, and a CR at the end of the
// buffer may be one: the run ends at the last CR before both.
std::string_view program_reader::plain_cr_lines() {
    if (at_end_ || position_ == filled_) return {};
    if (!cr_plain_searched_ || cr_plain_end_ < position_) {
        const std::string_view rest(buffer_.get() + position_, filled_ - position_);
        const std::size_t odd = first_odd_byte_of_cr_lines(rest);
        std::size_t limit = odd;
        if (odd == rest.size() || (rest[odd] == line_feed_byte && odd > 0 && rest[odd - 1] == carriage_return_byte))
            limit = odd == 0 ? 0 : odd - 1;
        const auto* last_cr = static_cast<const char*>(::memrchr(rest.data(), carriage_return_byte, limit));
        cr_plain_end_ = last_cr ? static_cast<std::size_t>(last_cr + 1 - buffer_.get()) : position_;
        cr_plain_searched_ = true;
    }
    return {buffer_.get() + position_, cr_plain_end_ - position_};
}

void program_reader::skip_plain_lines(std::size_t length) { position_ += length; }

// A line among the plain lines ends at its first CR, which an LF follows,
// and holds no byte that read_line would drop or keep apart: the search for
// the other stop bytes can be left out.
void program_reader::take_plain_line(std::string& line) {
    const char* start = buffer_.get() + position_;
    const auto* line_end = static_cast<const char*>(std::memchr(start, carriage_return_byte, plain_end_ - position_));
    line.assign(start, line_end);
    position_ += static_cast<std::size_t>(line_end - start) + 2;  // past the CR LF
}

dos_error program_reader::read_line(std::string& line) {
    const dos_error earlier_error = read_error_;
    auto failure_of_this_call = [&] { return read_error_ != earlier_error ? read_error_ : dos_error::none; };
    if (ended()) return failed(failure_of_this_call()) ? failure_of_this_call() : dos_error::input_past_end;
    if (plain_searched_ && position_ < plain_end_) {
        take_plain_line(line);
        return dos_error::none;
    }
    line.clear();
    bool after_line_feed = false;  // the byte taken last was an LF of this line
    for (;;) {
        if (position_ == filled_ && !fill()) break;
        const std::size_t stop = next_stop();
        if (stop > position_) {
            line.append(buffer_.get() + position_, stop - position_);
            after_line_feed = buffer_[stop - 1] == line_feed_byte;
            position_ = stop;
            if (stop == filled_) continue;
        }
        const char byte = buffer_[position_];
        if (byte == end_of_text_byte) {
            at_end_ = true;
            break;
        }
        ++position_;
        if (byte == carriage_return_byte) {
            if (!after_line_feed) {
                skip_line_feed();
                break;
            }
            line.push_back(byte);
        }
        after_line_feed = false;  // a NUL, or the CR kept after an LF
    }
    return failure_of_this_call();
}

}  // namespace korvat
