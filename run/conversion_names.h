#pragma once
// The names of one conversion, made once when its program file has opened:
// every later step, the reports among them, takes them from here.

#include <string>

#include "run/run_state.h"

namespace korvat {

struct conversion_names {
    std::string directory;          // the drive and directory part as typed, separator included
    std::string program_part;       // the program file inside its folder, as typed
    std::string program_on_disk;    // the same file as spelt on disk: the converted text's name
    std::string backup_file;        // the program's name followed by ".BAK"
    std::string work_file;          // the stem up to its first "." followed by ".$$$"
    std::string stale_backup_file;  // the same followed by ".BAK"
};

// The names in capitals, but for the spelling on disk: the folder found
// program_part in it and the open gave program_on_disk.
conversion_names names_of_conversion(const run_state& state, std::string program_part, std::string program_on_disk);

}  // namespace korvat
