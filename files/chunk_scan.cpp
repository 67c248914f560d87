#include "files/chunk_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace korvat {
namespace {

constexpr char carriage_return_byte = '\r';
constexpr char line_feed_byte = '\n';
constexpr char end_of_text_byte = '\x1a';

bool avx2_present() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

}  // namespace

chunk_scan::chunk_scan(std::span<const scan_pair> pairs, instructions use)
    : pairs_(pairs.begin(), pairs.end()),
      scan_blocks_(use == instructions::best && avx2_present() ? scan_with_avx2 : scan_one_at_a_time) {}

bool chunk_scan::pair_at(char first, char second) const {
    for (const scan_pair& pair : pairs_)
        if (first == pair[0] && second == pair[1]) return true;
    return false;
}

// The byte at `at` of the text, with the one before it if there is one:
// the pair that begins on the byte before, and whether the byte is odd.
void chunk_scan::look_at(char before, bool has_before, char byte, std::size_t at, scanned_places& found) const {
    if (has_before && pair_at(before, byte)) found.pairs.push_back(at - 1);
    const bool after_cr = has_before && before == carriage_return_byte;
    if (byte == '\0' || byte == end_of_text_byte || (byte == line_feed_byte) != after_cr) found.odd_bytes.push_back(at);
}

void chunk_scan::scan(std::string_view chunk, scanned_places& found) {
    if (chunk.empty()) return;
    look_at(last_, scanned_ > 0, chunk[0], scanned_, found);
    const std::size_t done = scan_blocks_(*this, chunk, scanned_, found);
    for (std::size_t at = done; at < chunk.size(); ++at) look_at(chunk[at - 1], true, chunk[at], scanned_ + at, found);
    scanned_ += chunk.size();
    last_ = chunk.back();
}

// Looks at no byte itself: the caller takes every byte from the first on.
std::size_t chunk_scan::scan_one_at_a_time(const chunk_scan&, std::string_view, std::size_t, scanned_places&) {
    return 1;
}

#if defined(__x86_64__)
// Each 32 bytes from 1 on beside the 32 that start one byte earlier: a pair
// begins on the earlier byte where both match, and a byte is odd where it
// is a NUL or 1Ah or where "is an LF" differs from "the byte before is a
// CR". Returns where the blocks end; the rest is left to the caller.
__attribute__((target("avx2"))) std::size_t chunk_scan::scan_with_avx2(const chunk_scan& scan, std::string_view chunk,
                                                                       std::size_t base, scanned_places& found) {
    constexpr std::size_t block = 32;
    const __m256i nul = _mm256_setzero_si256();
    const __m256i end_of_text = _mm256_set1_epi8(end_of_text_byte);
    const __m256i line_feed = _mm256_set1_epi8(line_feed_byte);
    const __m256i carriage_return = _mm256_set1_epi8(carriage_return_byte);
    std::size_t at = 1;
    for (; at + block <= chunk.size(); at += block) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.data() + at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.data() + at - 1));
        __m256i pairs = _mm256_setzero_si256();
        for (const scan_pair& pair : scan.pairs_) {
            const __m256i first = _mm256_cmpeq_epi8(before, _mm256_set1_epi8(pair[0]));
            const __m256i second = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(pair[1]));
            pairs = _mm256_or_si256(pairs, _mm256_and_si256(first, second));
        }
        const __m256i stray = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, nul), _mm256_cmpeq_epi8(bytes, end_of_text));
        const __m256i unpaired =
            _mm256_xor_si256(_mm256_cmpeq_epi8(bytes, line_feed), _mm256_cmpeq_epi8(before, carriage_return));
        for (auto hits = static_cast<unsigned>(_mm256_movemask_epi8(pairs)); hits != 0; hits &= hits - 1)
            found.pairs.push_back(base + at - 1 + static_cast<unsigned>(__builtin_ctz(hits)));
        for (auto odd = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(stray, unpaired))); odd != 0;
             odd &= odd - 1)
            found.odd_bytes.push_back(base + at + static_cast<unsigned>(__builtin_ctz(odd)));
    }
    return at;
}
#else
std::size_t chunk_scan::scan_with_avx2(const chunk_scan& scan, std::string_view chunk, std::size_t base,
                                       scanned_places& found) {
    return scan_one_at_a_time(scan, chunk, base, found);
}
#endif

}  // namespace korvat
