/*
 * Works out the file names of a conversion from the run state; only the two names of the program
 * file inside its folder are handed in.
 */
#include "run/conversion_names.h"

#include <string_view>

#include "files/dos_names.h"
#include "text/text_case.h"

namespace korvat {
namespace {

// The part of the stem before its first "." followed by the extension.
std::string stem_file_name(const run_state& state, std::string_view extension) {
    // A stem "ab.c" gives "AB" and the extension; without a "." find() returns npos and the whole
    // stem is kept.
    return upper_cased(state.name_stem.substr(0, state.name_stem.find('.'))) + std::string(extension);
}

}  // namespace

conversion_names names_of_conversion(const run_state& state, std::string program_part, std::string program_on_disk) {
    return {
        .directory = state.program_file.substr(0, file_part_start(state.program_file)),
        .program_part = std::move(program_part),
        .program_on_disk = std::move(program_on_disk),
        .backup_file = upper_cased(state.program_name.substr(file_part_start(state.program_name)) + ".BAK"),
        .work_file = stem_file_name(state, ".$$$"),
        .stale_backup_file = stem_file_name(state, ".BAK"),
    };
}

}  // namespace korvat
