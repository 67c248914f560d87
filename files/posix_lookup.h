#pragma once
// Finding DOS names in a Linux directory tree: walks the directory parts
// from the root or the process's current directory, each part found by the
// letter-case rules of dos_names.h, and finds the last part's entry.

#include <string>
#include <string_view>

#include "files/dos_error.h"
#include "files/unique_fd.h"

namespace korvat {

struct located_name {
    unique_fd directory;   // the directory that holds, or would hold, the last part
    std::string dos_part;  // the last part in canonical DOS bytes, as given
    std::string wanted;    // the same in its disk spelling
    std::string entry;     // the entry found for it on disk; empty when none
};

// Resolves name. Returns none (whether or not the last part exists),
// bad_file_name for a refused name, path_not_found for a drive or a missing
// directory part, or the error of a directory that cannot be opened or listed.
dos_error locate(std::string_view name, located_name& where);

// Whether the directory of a located entry holds another entry whose name
// equals it ignoring letter case. Returns none or the error of a directory
// that cannot be listed.
dos_error find_case_twin(const located_name& where, bool& twin);

}  // namespace korvat
