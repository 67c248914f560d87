#pragma once
// The whole run of a converter: the banner, then for each program the name,
// the type (first file only), the conversion and the commit, until the user
// has no more files. Returns the program's exit status.

#include "console/banner.h"
#include "console/console.h"
#include "files/file_system.h"
#include "profiles/conversion_profile.h"

namespace korvat {

int run_conversions(console& con, file_system& files, const conversion_profile& profile, const date_time& started);

}  // namespace korvat
