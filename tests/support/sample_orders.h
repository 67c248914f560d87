#pragma once
// ORDERS.PRG of the sample application in a test's folder, and the check
// that a conversion left it as korvat leaves it: the original kept as
// ORDERS.BAK, and as ORDERS.PRG the converted text that the tree holds.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace korvat::tests {

inline std::filesystem::path sample_orders(const std::filesystem::path& source_dir) {
    return source_dir / "examples" / "sample" / "ORDERS.PRG";
}

inline void copy_sample_orders(const std::filesystem::path& source_dir, const temp_dir& dir) {
    std::filesystem::copy_file(sample_orders(source_dir), dir / "ORDERS.PRG");
}

inline void expect_sample_orders_converted(const std::filesystem::path& source_dir, const temp_dir& dir) {
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), file_text(sample_orders(source_dir)));
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), file_text(source_dir / "tests" / "e2e" / "expected" / "ORDERS.PRG"));
}

}  // namespace korvat::tests
