#include "run/program_reader.h"

#include <algorithm>
#include <cstring>

#include "run/dos_error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvat {

namespace {

constexpr char carriage_return_byte = '\r';
constexpr char line_feed_byte = '\n';
constexpr char end_of_text_byte = '\x1a';
constexpr char stop_byte_values[] = {carriage_return_byte, '\0', end_of_text_byte};

// Where text stops being lines that end in CR LF and hold no other CR or
// LF, no NUL and no 1Ah: the first such byte, or the byte after a CR that
// is no LF. after_cr tells whether the byte before at is a CR.
std::size_t first_odd_byte_from(std::string_view text, std::size_t at, bool after_cr) {
    for (; at < text.size(); ++at) {
        const char byte = text[at];
        if (byte == '\0' || byte == end_of_text_byte || (byte == line_feed_byte) != after_cr) return at;
        after_cr = byte == carriage_return_byte;
    }
    return at;
}

#if defined(__SSE2__)
// As first_odd_byte_from(text, 0, false), 16 bytes at a time: a byte
// is an LF exactly where the byte before it is a CR.
std::size_t first_odd_byte(std::string_view text) {
    constexpr std::size_t block = 16;
    unsigned carried_cr = 0;  // 1 when the byte before at is a CR
    std::size_t at = 0;
    for (; at + block <= text.size(); at += block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        auto places_of = [&](char value) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(value))));
        };
        const unsigned carriage_returns = places_of(carriage_return_byte);
        const unsigned after_carriage_returns = ((carriage_returns << 1) | carried_cr) & 0xFFFFu;
        const unsigned odd = places_of('\0') | places_of(end_of_text_byte) |
                             (places_of(line_feed_byte) ^ after_carriage_returns);
        if (odd != 0) return at + static_cast<unsigned>(__builtin_ctz(odd));
        carried_cr = carriage_returns >> (block - 1);
    }
    return first_odd_byte_from(text, at, carried_cr != 0);
}
#else
std::size_t first_odd_byte(std::string_view text) { return first_odd_byte_from(text, 0, false); }
#endif

}  // namespace

program_reader::program_reader(file_system& files, file_handle handle, std::size_t buffer_size)
    : files_(files),
      handle_(handle),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(buffer_size, 1))),
      size_(std::max<std::size_t>(buffer_size, 1)) {}

bool program_reader::fill() {
    if (at_end_) return false;
    std::size_t got = 0;
    const int failure = files_.read(handle_, {buffer_.get(), size_}, got);
    if (failure != 0 || got == 0) {
        if (read_error_ == 0) read_error_ = failure;
        at_end_ = true;
        position_ = filled_ = 0;
        return false;
    }
    position_ = 0;
    filled_ = got;
    plain_searched_ = false;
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
        const std::size_t odd = first_odd_byte(rest);
        const std::size_t last_line_feed = odd == 0 ? std::string_view::npos : rest.rfind(line_feed_byte, odd - 1);
        plain_end_ = position_ + (last_line_feed == std::string_view::npos ? 0 : last_line_feed + 1);
        plain_searched_ = true;
    }
    return {buffer_.get() + position_, plain_end_ - position_};
}

void program_reader::skip_plain_lines(std::size_t length) { position_ += length; }

int program_reader::read_line(std::string& line) {
    const int earlier_error = read_error_;
    auto failure_of_this_call = [&] { return read_error_ != earlier_error ? read_error_ : 0; };
    if (ended()) return failure_of_this_call() ? failure_of_this_call() : dos_error::input_past_end;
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
