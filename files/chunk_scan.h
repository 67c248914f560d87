#pragma once
// One pass over each chunk of a text read in pieces, listing both the
// places where one of a few byte pairs begins (the anchors of a rewriter's
// patterns, handed in by the caller) and the odd bytes that end the runs
// of plain lines: NUL, 1Ah, an LF not after a CR, a byte after a CR that
// is no LF. Positions count from the start of the text, so what crosses a
// chunk's end is found as if the text were one piece.
//
// With AVX2 it looks at 32 places at a time, else at one at a time; the
// choice is made once, when the scan is made.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace korvat {

using scan_pair = std::array<char, 2>;

struct scanned_places {
    std::vector<std::size_t> pairs;      // where a pair begins, in order
    std::vector<std::size_t> odd_bytes;  // where an odd byte stands, in order
};

class chunk_scan {
public:
    enum class instructions { best, plain };

    explicit chunk_scan(std::span<const scan_pair> pairs, instructions use = instructions::best);

    // Appends what the chunk holds, the chunk following those scanned
    // before. A pair that begins on its last byte, and whether the byte
    // after a CR there is odd, are found with the next chunk; after the
    // last chunk there is nothing to find there (a CR that ends the text
    // is plain).
    void scan(std::string_view chunk, scanned_places& found);

    bool uses_vectors() const { return scan_blocks_ != scan_one_at_a_time; }

private:
    using block_scanner = std::size_t (*)(const chunk_scan& scan, std::string_view chunk, std::size_t base,
                                          scanned_places& found);

    static std::size_t scan_one_at_a_time(const chunk_scan& scan, std::string_view chunk, std::size_t base,
                                          scanned_places& found);
    static std::size_t scan_with_avx2(const chunk_scan& scan, std::string_view chunk, std::size_t base,
                                      scanned_places& found);

    void look_at(char before, bool has_before, char byte, std::size_t at, scanned_places& found) const;
    bool pair_at(char first, char second) const;

    std::vector<scan_pair> pairs_;
    block_scanner scan_blocks_;
    std::size_t scanned_ = 0;  // bytes of the text before the next chunk
    char last_ = 0;            // the last byte scanned, when scanned_ > 0
};

}  // namespace korvat
