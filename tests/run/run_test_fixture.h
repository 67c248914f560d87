#pragma once
// A whole run of a converter on the screen model, with scripted keys, the
// real file layer and a temporary directory as the working directory.

#include <gtest/gtest.h>

#include "console/banner.h"
#include "console/console.h"
#include "profiles/conversion_profile.h"
#include "files/posix_file_system.h"
#include "run/run_driver.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace korvat::testing {

inline constexpr date_time fixed_time{.year = 2026, .month = 12, .day = 22, .hour = 9, .minute = 5, .second = 7};

// Lines joined with CR LF, as the generator and the converter write them.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) (text += line) += "\r\n";
    return text;
}

class run_test : public ::testing::Test {
protected:
    run_test() { keys.watch(display); }

    int run(const conversion_profile& profile = korvat_profile) {
        return run(files, profile);
    }
    int run(file_system& through, const conversion_profile& profile = korvat_profile) {
        try {
            return run_conversions(con, through, profile, fixed_time);
        } catch (const keys_exhausted&) {
            ADD_FAILURE() << "the run waited for a key the script does not have:\n" << dump(display);
            return -1;
        }
    }

    // The screen when the n-th key (from 0) was taken.
    const screen& at_key(std::size_t n) const { return keys.snapshots().at(n); }

    // The index of the first key taken while the screen showed the text there.
    std::size_t first_key_showing(int row, int column, std::string_view text) const {
        const auto& shots = keys.snapshots();
        for (std::size_t n = 0; n < shots.size(); ++n)
            if (shows_at(shots[n], row, column, text)) return n;
        ADD_FAILURE() << "never shown at (" << row << ", " << column << "): " << text;
        return shots.size();
    }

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
    console con{display, keys};
    posix_file_system files;
};

}  // namespace korvat::testing
