#pragma once
// Finds the places in a text where one of a few two-byte pairs stands: the
// anchors of the patterns a line is searched for, each pair chosen to be
// rare in program text, so that nearly every place found is a pattern.
// With AVX2 it looks at 32 places at a time, with SSE2 at 16, elsewhere at
// one at a time; whether the CPU has AVX2 is asked once.
// Kept by hand: a string_view::find per pair passes the text once for each
// pair and stops at every first byte (engine_bench rows pair_scan/0 and /2 against
// pair_scan/1). Reads nothing outside the text.

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVAT_WIDE_SCAN 1
#endif

namespace korvat {

// Whether the searches look at 32 places at a time: true where the CPU has
// AVX2. A test sets it false to try the narrower search on any CPU.
#if defined(KORVAT_WIDE_SCAN)
inline bool wide_pair_search = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
inline bool wide_pair_search = false;
#endif

using byte_pair = std::array<char, 2>;

template <std::size_t count>
class pair_search {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    explicit constexpr pair_search(const std::array<byte_pair, count>& pairs) : pairs_(pairs) {}

    // The first position at or after from where one of the pairs begins, or npos.
    std::size_t find_in(std::string_view text, std::size_t from) const {
        for (std::size_t at = from; at + 1 < text.size(); at = past_empty_blocks(text, at + block))
            if (const unsigned hits = hits_from(text, at)) return at + first_bit(hits);
        return npos;
    }

    // Calls stops_at(position) for each position at or after from where one
    // of the pairs begins, in order, until it returns true; true when it
    // did. One pass over the text, however many positions it holds.
    template <typename visitor>
    bool any_place(std::string_view text, std::size_t from, visitor&& stops_at) const {
        for (std::size_t at = from; at + 1 < text.size();) {
            const unsigned hits = hits_from(text, at);
            at = hits == 0 ? past_empty_blocks(text, at + block) : visit_hits(at, hits, stops_at);
            if (at == npos) return true;
        }
        return false;
    }

private:
    // The block after the hits at at, or npos when stops_at stopped at one.
    template <typename visitor>
    static std::size_t visit_hits(std::size_t at, unsigned hits, visitor& stops_at) {
        for (; hits != 0; hits &= hits - 1)
            if (stops_at(at + first_bit(hits))) return npos;
        return at + block;
    }

#if defined(KORVAT_WIDE_SCAN)
    static constexpr std::size_t wide_block = 32;

    // From at on, where the first wide block with a hit begins (or where too
    // few places are left for one). Blocks with no hit are most of a
    // program's text; a search that finds its hit in its first block, as at
    // most lines of a program where most lines change, never starts the
    // wide one, which costs more to start.
    std::size_t past_empty_blocks(std::string_view text, std::size_t at) const {
        if (!wide_pair_search) return at;
        return past_empty_wide_blocks(text, at);
    }

    __attribute__((target("avx2"))) std::size_t past_empty_wide_blocks(std::string_view text, std::size_t at) const {
        while (at + wide_block + 1 <= text.size() && wide_block_hits(text.data() + at) == 0) at += wide_block;
        return at;
    }

    // The hits of the 32 places from data. Reads 33 bytes.
    __attribute__((target("avx2"))) unsigned wide_block_hits(const char* data) const {
        const __m256i firsts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        const __m256i seconds = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 1));
        __m256i found = _mm256_setzero_si256();
        for (const byte_pair& pair : pairs_) {
            const __m256i first = _mm256_cmpeq_epi8(firsts, _mm256_set1_epi8(pair[0]));
            const __m256i second = _mm256_cmpeq_epi8(seconds, _mm256_set1_epi8(pair[1]));
            found = _mm256_or_si256(found, _mm256_and_si256(first, second));
        }
        return static_cast<unsigned>(_mm256_movemask_epi8(found));
    }
#else
    std::size_t past_empty_blocks(std::string_view, std::size_t at) const { return at; }
#endif

    static constexpr std::size_t block = 16;

    static std::size_t first_bit(unsigned hits) { return static_cast<std::size_t>(__builtin_ctz(hits)); }

    // One bit for each of the places from at up to a block of them (bit 0
    // for at): set where a pair begins. at must be a place with a byte after it.
    unsigned hits_from(std::string_view text, std::size_t at) const {
#if defined(__SSE2__)
        if (at + block + 1 <= text.size()) return block_hits(text.data() + at);
        // The places left, fewer than a block, are looked at in the block
        // that ends the text, without the places before at.
        if (text.size() >= block) {
            const std::size_t start = text.size() - block;
            return last_block_hits(text.data() + start) >> (at - start);
        }
        if (text.size() >= block / 2) return short_text_hits(text) >> at;
#endif
        return hits_one_at_a_time(text, at);
    }

#if defined(__SSE2__)
    // A text of 8 to 15 bytes is looked at as its first 8 and its last 8
    // bytes side by side, each half paired within itself: every place but
    // the last lies in one of them with its next byte.
    unsigned short_text_hits(std::string_view text) const {
        constexpr std::size_t half = block / 2;
        long long first_half = 0;
        long long last_half = 0;
        std::memcpy(&first_half, text.data(), half);
        std::memcpy(&last_half, text.data() + text.size() - half, half);
        const __m128i firsts = _mm_set_epi64x(last_half, first_half);
        const unsigned halves = hits_of(firsts, _mm_srli_epi64(firsts, 8));
        return (halves & 0xFFu) | ((halves >> half) << (text.size() - half));
    }

    // As block_hits for the last 16 bytes of a text: the last place, which
    // has no next byte, pairs with a NUL, which no pair holds.
    unsigned last_block_hits(const char* data) const {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        return hits_of(firsts, _mm_srli_si128(firsts, 1));
    }

    // The hits of the 16 places from data. Reads 17 bytes.
    unsigned block_hits(const char* data) const {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 1));
        return hits_of(firsts, seconds);
    }

    unsigned hits_of(__m128i firsts, __m128i seconds) const {
        __m128i found = _mm_setzero_si128();
        for (const byte_pair& pair : pairs_) {
            const __m128i first = _mm_cmpeq_epi8(firsts, _mm_set1_epi8(pair[0]));
            const __m128i second = _mm_cmpeq_epi8(seconds, _mm_set1_epi8(pair[1]));
            found = _mm_or_si128(found, _mm_and_si128(first, second));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(found));
    }
#endif

    unsigned hits_one_at_a_time(std::string_view text, std::size_t at) const {
        unsigned hits = 0;
        for (std::size_t place = at; place + 1 < text.size() && place < at + block; ++place)
            if (pair_at(text.data() + place)) hits |= 1u << (place - at);
        return hits;
    }

    bool pair_at(const char* data) const {
        for (const byte_pair& pair : pairs_)
            if (data[0] == pair[0] && data[1] == pair[1]) return true;
        return false;
    }

    std::array<byte_pair, count> pairs_;
};

}  // namespace korvat
