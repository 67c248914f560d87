#include "files/odd_byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvat {

namespace {

constexpr char carriage_return_byte = '\r';
constexpr char line_feed_byte = '\n';
constexpr char end_of_text_byte = '\x1a';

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

}  // namespace

#if defined(__SSE2__)
// 16 bytes at a time: a byte is an LF exactly where the byte before it is
// a CR. Kept by hand because it passes the text once for all four bytes; a
// search with memchr takes a call per line (engine_bench rows
// odd_byte_scan/0 against odd_byte_scan/1).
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

}  // namespace korvat
