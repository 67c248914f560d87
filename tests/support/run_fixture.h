#pragma once
// A whole run of a converter on the screen model, with scripted keys, the
// real file layer and a temporary directory as the working directory. A
// test takes run_test as its fixture, or makes a converter_run for each of
// its cases, so that each case gets fresh files, a fresh screen and a fresh
// script.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/banner.h"
#include "console/console.h"
#include "files/posix_file_system.h"
#include "profiles/conversion_profile.h"
#include "run/run_driver.h"
#include "tests/support/conversion_keys.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace korvat::tests {

inline constexpr date_time fixed_time{.year = 2026, .month = 12, .day = 22, .hour = 9, .minute = 5, .second = 7};

// What file() gives for a file that is not there.
inline constexpr std::string_view missing = "<missing>";

// Lines joined with CR LF, as the generator and the converter write them.
std::string crlf(std::initializer_list<std::string_view> lines);

class converter_run {
public:
    converter_run() { keys.watch(display); }
    converter_run(const converter_run&) = delete;
    converter_run& operator=(const converter_run&) = delete;

    // The run to its end, through the real files or through another file
    // system; a key the script does not have fails the test (-1).
    int run(const conversion_profile& profile = korvat_profile) { return run(disk, profile); }
    int run(file_system& through, const conversion_profile& profile = korvat_profile);

    // True when the run waits for a key the script does not have, as it
    // does at a question asked again; false when the run ends.
    bool waits_for_a_key(const conversion_profile& profile = korvat_profile) { return waits_for_a_key(disk, profile); }
    bool waits_for_a_key(file_system& through, const conversion_profile& profile = korvat_profile);

    // The file's bytes, or <missing>.
    std::string file(std::string_view name) const;

    // The screen when the n-th key (from 0) was taken. Fewer keys taken
    // fail the test, and the last screen stands in.
    const screen& at_key(std::size_t n) const;

    // The index of the first key taken while the screen showed the text there.
    std::size_t first_key_showing(int row, int column, std::string_view text) const;

    // The index of the key taken after the type key: at the failure report,
    // or at the question that follows a conversion without one.
    std::size_t key_after_type_key() const;

    // The index of the first key taken while the screen passed the test.
    template <typename Test>
    std::size_t first_key_where(Test test) const {
        const auto& shots = keys.snapshots();
        for (std::size_t n = 0; n < shots.size(); ++n)
            if (test(shots[n])) return n;
        ADD_FAILURE() << "no key was taken while the screen showed what the test looks for";
        return shots.size();
    }

    temp_dir dir;
    working_directory inside{dir.path()};
    screen display;
    scripted_keys keys;
    console con{display, keys, keys};
    posix_file_system disk;
};

class run_test : public testing::Test, public converter_run {};

}  // namespace korvat::tests
