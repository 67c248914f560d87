// korvat: converts programs of the 2.0 generator in place; see korvat(1).

#include "profiles/conversion_profile.h"
#include "run/program_entry.h"

int main() { return korvat::run_program(korvat::korvat_profile); }
