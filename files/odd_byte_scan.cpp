#include "files/odd_byte_scan.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(KORVAT_WIDE_ODD_BYTE_SCAN)
#include <immintrin.h>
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

#if defined(KORVAT_WIDE_ODD_BYTE_SCAN)
// The odd bytes of the 32 from data, as the narrow scan finds them. Reads
// the byte before data as well.
__attribute__((target("avx2"))) __m256i wide_odd_mask(const char* data) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data - 1));
    const __m256i stray = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()),
                                          _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(end_of_text_byte)));
    const __m256i unpaired = _mm256_xor_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(line_feed_byte)),
                                              _mm256_cmpeq_epi8(before, _mm256_set1_epi8(carriage_return_byte)));
    return _mm256_or_si256(stray, unpaired);
}

// From at (a place with a byte before it) on, past the groups of 64 bytes
// with no odd byte: where the group with one begins, or where too few bytes
// are left for a group. The narrow scan finds the byte in that group.
__attribute__((target("avx2"))) std::size_t past_plain_wide_groups(std::string_view text, std::size_t at) {
    constexpr std::size_t wide_block = 32;
    for (; at + 2 * wide_block <= text.size(); at += 2 * wide_block) {
        const __m256i odd =
            _mm256_or_si256(wide_odd_mask(text.data() + at), wide_odd_mask(text.data() + at + wide_block));
        if (_mm256_movemask_epi8(odd) != 0) break;
    }
    return at;
}
#endif

}  // namespace

#if defined(__SSE2__)
// A byte is odd where it is a NUL or 1Ah, or where "is an LF" differs from
// "the byte before is a CR": each 16 bytes are compared with the 16 that
// start one byte earlier, so all four bytes are found with one mask. Kept
// by hand because it passes the text once for all four bytes; a search
// with memchr takes a call per line (engine_bench rows odd_byte_scan/0 and /2
// against odd_byte_scan/1). Where the CPU has AVX2, the long plain stretch
// goes 64 bytes to a test, 32 to a compare.
std::size_t first_odd_byte(std::string_view text) {
    constexpr std::size_t block = 16;
    if (text.empty()) return 0;
    // The first byte has no byte before it in the text: it is looked at alone.
    if (text[0] == '\0' || text[0] == end_of_text_byte || text[0] == line_feed_byte) return 0;
    const __m128i nul = _mm_setzero_si128();
    const __m128i end_of_text = _mm_set1_epi8(end_of_text_byte);
    const __m128i line_feed = _mm_set1_epi8(line_feed_byte);
    const __m128i carriage_return = _mm_set1_epi8(carriage_return_byte);
    auto odd_mask = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at - 1));
        const __m128i stray = _mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, end_of_text));
        const __m128i unpaired =
            _mm_xor_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(before, carriage_return));
        return _mm_or_si128(stray, unpaired);
    };
    auto odd_in_block = [&](std::size_t at) { return static_cast<unsigned>(_mm_movemask_epi8(odd_mask(at))); };
    constexpr std::size_t group = 4 * block;
    std::size_t at = 1;
    // The first blocks one at a time: with lines that end in CR alone the
    // odd byte stands after the first line, and the scan is asked for at
    // every line.
    for (; at + block <= std::min(text.size(), 1 + group); at += block) {
        if (const unsigned odd = odd_in_block(at)) return at + static_cast<unsigned>(__builtin_ctz(odd));
    }
#if defined(KORVAT_WIDE_ODD_BYTE_SCAN)
    if (wide_odd_byte_scan) at = past_plain_wide_groups(text, at);
#endif
    // Then four blocks at a time, with one test for all of them, while none
    // holds an odd byte: nearly all of a program's text.
    for (; at + group <= text.size(); at += group) {
        const __m128i first_two = _mm_or_si128(odd_mask(at), odd_mask(at + block));
        const __m128i last_two = _mm_or_si128(odd_mask(at + 2 * block), odd_mask(at + 3 * block));
        if (_mm_movemask_epi8(_mm_or_si128(first_two, last_two)) != 0) break;
    }
    for (; at + block <= text.size(); at += block) {
        if (const unsigned odd = odd_in_block(at)) return at + static_cast<unsigned>(__builtin_ctz(odd));
    }
    return first_odd_byte_from(text, at, text[at - 1] == carriage_return_byte);
}
#else
std::size_t first_odd_byte(std::string_view text) { return first_odd_byte_from(text, 0, false); }
#endif

// Lines that end in a lone CR are rare, and each byte stands for itself
// there: one compare of each 16 bytes with each of the three bytes.
std::size_t first_odd_byte_of_cr_lines(std::string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    constexpr std::size_t block = 16;
    const __m128i nul = _mm_setzero_si128();
    const __m128i end_of_text = _mm_set1_epi8(end_of_text_byte);
    const __m128i line_feed = _mm_set1_epi8(line_feed_byte);
    for (; at + block <= text.size(); at += block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i odd = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, end_of_text)),
                                         _mm_cmpeq_epi8(bytes, line_feed));
        if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(odd)))
            return at + static_cast<unsigned>(__builtin_ctz(found));
    }
#endif
    for (; at < text.size(); ++at) {
        const char byte = text[at];
        if (byte == '\0' || byte == end_of_text_byte || byte == line_feed_byte) return at;
    }
    return at;
}

}  // namespace korvat
