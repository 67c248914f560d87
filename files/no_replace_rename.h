#pragma once
// A rename inside one folder that never replaces a file, by the strongest
// step the file system offers, found from what it answers:
//
// 1. renameat2 with RENAME_NOREPLACE: the kernel refuses an existing name.
// 2. Where the flag is refused (EINVAL, as most FUSE drivers answer): a hard
//    link under the new name, which fails on an existing one, then the old
//    name unlinked; but only where the link keeps the file's identity
//    (sshfs numbers a link as a new file).
// 3. Where there are no such links (FAT, exFAT, SMB, sshfs): the new name is
//    checked to be free, then a plain rename, the steps DOS itself made.
//    A file made under the new name in the instant between the two is
//    replaced.
//
// The step a file system took is kept for the rest of the run, by device.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "files/dos_error.h"
#include "files/file_system.h"
#include "files/system_calls.h"

namespace korvat {

enum class rename_step { no_replace_flag, hard_link, free_name_check };

class no_replace_rename {
public:
    explicit no_replace_rename(system_calls& calls) : calls_(calls) {}

    // Renames from, which holds the file expected, to the free name to.
    // file_already_exists when to is taken, file_changed when from turns out
    // to be another file, file_already_open (EBUSY) where an open file cannot
    // be renamed, illegal_function_call for a rename the system forbids.
    [[nodiscard]] dos_error rename(int folder, const std::string& from, const std::string& to, const file_id& expected);

private:
    // The step this device takes; no_replace_flag until one was refused.
    rename_step step_of(std::uint64_t device) const;
    dos_error by_flag(int folder, const std::string& from, const std::string& to, bool& refused);
    dos_error by_link(int folder, const std::string& from, const std::string& to, const file_id& expected,
                      bool& refused);
    dos_error by_free_name(int folder, const std::string& from, const std::string& to);
    bool is_entry(int folder, const std::string& name, const file_id& expected);
    void take(std::uint64_t device, rename_step step);

    system_calls& calls_;
    std::vector<std::pair<std::uint64_t, rename_step>> steps_;
};

// The DOS error of a rename the system refused.
dos_error rename_error(int number);

}  // namespace korvat
