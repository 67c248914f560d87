#pragma once
// What lives for the whole run: the names of the current program, its type,
// the line being converted, the rename tables and the error state.

#include <optional>
#include <string>

#include "convert/rename_tables.h"
#include "files/dos_error.h"
#include "run/program_type.h"

namespace korvat {

struct run_state {
    std::string program_name;  // as typed (cut to the stem length where the profile says so)
    std::string name_stem;
    std::string program_file;                          // program_name + ".PRG", in capitals
    std::optional<korvat::program_type> program_type;  // once answered
    std::string current_line;
    rename_tables tables;
    dos_error last_error = dos_error::none;
    bool quiet_reports = false;
};

}  // namespace korvat
