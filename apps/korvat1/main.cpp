// korvat1: converts programs of the generator release before 2.0 in place; see korvat1(1).

#include "profiles/conversion_profile.h"
#include "run/program_entry.h"

int main() { return korvat::run_program(korvat::korvat1_profile); }
