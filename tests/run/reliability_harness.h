#pragma once
// One whole run of a converter in a directory of its own, for the fault
// tests that make many runs in one test: each case gets fresh files, a
// fresh screen and a fresh script.

#include <string>
#include <string_view>

#include "tests/run/run_test_fixture.h"

namespace korvat::testing {

inline constexpr std::string_view missing = "<missing>";

struct isolated_run {
    isolated_run() { keys.watch(display); }

    int run(file_system& through, const conversion_profile& profile = korvat_profile) {
        return run_conversions(con, through, profile, fixed_time);
    }
    int run() { return run(disk); }

    // The file's bytes, or <missing>.
    std::string file(std::string_view name) const {
        return dir.exists(name) ? dir.read_file(name) : std::string(missing);
    }

    // The screen when the n-th key (from 0) was taken; the last screen when
    // fewer keys were taken.
    const screen& at_key(std::size_t n) const {
        return n < keys.snapshots().size() ? keys.snapshots()[n] : display;
    }

    temp_dir dir;
    working_directory inside{dir.path()};
    screen display;
    scripted_keys keys;
    console con{display, keys};
    posix_file_system disk;
};

// Compares texts of any size without the quadratic diff of EXPECT_EQ: on
// a mismatch it tells the sizes and the first byte that differs.
inline ::testing::AssertionResult same_text(std::string_view got, std::string_view expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "texts of " << got.size() << " and " << expected.size()
                                         << " bytes differ from byte " << at << ": got \""
                                         << got.substr(at, 40) << "\", expected \"" << expected.substr(at, 40)
                                         << "\"";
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

}  // namespace korvat::testing
