/*
 * Takes the start time once the terminal check passes, then hands a console, the file system and
 * the profile to run_conversions, whose result becomes the exit status; an exception becomes one
 * line on stderr and status 1.
 */
#include "run/program_entry.h"

#include <time.h>

#include <cstdio>
#include <exception>
#include <string>

#include "console/banner.h"
#include "console/console.h"
#include "console/terminal.h"
#include "files/posix_file_system.h"
#include "run/run_driver.h"

namespace korvat {
namespace {

date_time local_time_now() {
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 95 and 0 give year 1995, month 1.
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec};
}

}  // namespace

int run_program(const conversion_profile& profile) {
    if (int status = check_terminal(profile.program)) return status;
    try {
        date_time started = local_time_now();
        screen display;
        int status = 0;
        {
            terminal term(display);
            console con(display, term, term);
            posix_file_system files;
            status = run_conversions(con, files, profile, started);
        }  // the terminal is restored here, before anything more is printed
        return status;
    } catch (const std::exception& failure) {
        // Unwinding has already destroyed term, so this prints after the restore too.
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(profile.program.size()), profile.program.data(),
                     failure.what());
        return 1;
    }
}

}  // namespace korvat
