#pragma once
// Finds where a text stops being lines that the line rules leave as they
// stand: lines that end in CR LF and hold no other CR or LF, no NUL and no
// 1Ah; or lines that end in a lone CR and hold no LF, no NUL and no 1Ah.

#include <cstddef>
#include <string_view>

#if defined(__x86_64__) && defined(__GNUC__)
#define KORVAT_WIDE_ODD_BYTE_SCAN 1
#endif

namespace korvat {

// Whether the scan looks at 32 bytes at a time: true where the CPU has
// AVX2, asked once. A test sets it false to try the narrower scan on any CPU.
#if defined(KORVAT_WIDE_ODD_BYTE_SCAN)
inline bool wide_odd_byte_scan = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
inline bool wide_odd_byte_scan = false;
#endif

// The first NUL, 1Ah, LF not after a CR, or byte after a CR that is no LF;
// text.size() when there is none. A CR at the very end counts as plain.
std::size_t first_odd_byte(std::string_view text);

// The same for lines that end in a lone CR: the first NUL, 1Ah or LF;
// text.size() when there is none.
std::size_t first_odd_byte_of_cr_lines(std::string_view text);

}  // namespace korvat
