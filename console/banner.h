#pragma once
// The title banner drawn once at start-up: a box on rows 1 to 3 with the
// date, the title and the time, the profile's credit on row 23 and the
// shaded bar with the maker's notice on row 24.

#include <string>

#include "console/screen.h"
#include "profiles/conversion_profile.h"

namespace korvat {

// A reading of the clock, taken once by the caller.
struct date_time {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
};

// mm-dd-yyyy, always 10 characters (the year is taken modulo 10000).
std::string format_date(const date_time& when);

// hh:mm:ss on the 24-hour clock, always 8 characters.
std::string format_time(const date_time& when);

// Clears rows 1 to 24 and draws the banner; the cursor ends behind the
// notice. Row 23 stays blank when the profile has no credit.
void draw_banner(screen& display, const conversion_profile& profile, const date_time& when);

}  // namespace korvat
