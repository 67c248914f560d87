#pragma once
// The whole program around a profile: the terminal, the file system and
// the clock, then the run. Returns the exit status for main.

#include "profiles/conversion_profile.h"

namespace korvat {

int run_program(const conversion_profile& profile);

}  // namespace korvat
