#pragma once
// Program texts for the tests that make large runs: an Update program of
// any size with its conversion, and a comparison that suits large texts.

#include <string>
#include <string_view>

#include "tests/support/run_fixture.h"

namespace korvat::tests {

// Compares texts of any size without the quadratic diff of EXPECT_EQ: on
// a mismatch it tells the sizes and the first byte that differs.
inline testing::AssertionResult same_text(std::string_view got, std::string_view expected) {
    if (got == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    return testing::AssertionFailure() << "texts of " << got.size() << " and " << expected.size()
                                       << " bytes differ from byte " << at << ": got \"" << got.substr(at, 40)
                                       << "\", expected \"" << expected.substr(at, 40) << "\"";
}

// Lines that every rule of an Update program leaves or changes, repeated to
// the given size, and their conversion for the stem ORDERS.
struct sample_program {
    std::string original;
    std::string converted;
};

inline sample_program update_program(std::size_t at_least_bytes) {
    sample_program program;
    program.original = crlf({"PROCEDURE ORDERS"});
    program.converted = crlf({"PROCEDURE ORDERS00"});
    while (program.original.size() < at_least_bytes) {
        program.original += crlf({"   do addrec", "use orders index orders.ndx", "* unchanged \x80\xff"});
        program.converted += crlf({"   do ORDERS1", "use orders index orders.ntx", "* unchanged \x80\xff"});
    }
    return program;
}

}  // namespace korvat::tests
