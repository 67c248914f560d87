#pragma once
// The scans of both widths: a test runs its cases with the narrow scan and,
// where the CPU has AVX2, with the wide one, and puts back the width the
// CPU chose.

#include <vector>

namespace korvat::tests {

// The widths to try for a scan whose width the CPU chose as chosen_wide.
inline std::vector<bool> scan_widths(bool chosen_wide) {
    if (chosen_wide) return {false, true};
    return {false};
}

// Sets a scan's width for the life of the object.
class with_scan_width {
public:
    with_scan_width(bool& wide_scan, bool wide) : wide_scan_(wide_scan), chosen_(wide_scan) { wide_scan_ = wide; }
    ~with_scan_width() { wide_scan_ = chosen_; }
    with_scan_width(const with_scan_width&) = delete;
    with_scan_width& operator=(const with_scan_width&) = delete;

private:
    bool& wide_scan_;
    bool chosen_;
};

}  // namespace korvat::tests
