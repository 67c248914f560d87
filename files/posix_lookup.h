#pragma once
// Finding DOS names in a Linux directory tree: walks the directory parts
// from the root or the process's current directory, each part found by the
// letter-case rules of dos_names.h, to the folder that holds the last part;
// then finds entries inside that open folder.

#include <string>
#include <string_view>

#include "files/dos_error.h"
#include "files/system_calls.h"
#include "files/unique_fd.h"

namespace korvat {

// One file name inside an open folder.
struct folder_entry {
    std::string dos_part;  // the name in canonical DOS bytes, as given
    std::string wanted;    // the same in its disk spelling
    std::string entry;     // the entry found for it on disk; empty when none
};

// Opens the folder that the directory part of name leads to and gives the
// last part, canonical. Returns none, bad_file_name for a refused name,
// path_not_found for a drive or a missing directory part, or the error of a
// directory that cannot be opened or listed.
dos_error locate_folder(system_calls& calls, std::string_view name, unique_fd& folder, std::string& file_part);

// Finds the entry for one DOS name (no directory part: bad_file_name) in
// the open folder. Returns none whether or not it exists, or the error of a
// folder that cannot be listed.
dos_error find_in_folder(system_calls& calls, int folder, std::string_view name, folder_entry& found);

// Whether the folder lists two entries whose names equal entry ignoring
// letter case. Returns none or the error of a folder that cannot be listed.
dos_error find_case_twin(system_calls& calls, int folder, const std::string& entry, bool& twin);

}  // namespace korvat
