#pragma once
// The kernel's calls as a file system without some of the means that ext4
// and tmpfs have, over the real files of a temporary folder: the ones that
// FAT, exFAT, NTFS, SMB shares, sshfs and other FUSE mounts lack. Each
// capability is a switch, so that a table of cases can stand in any mix.

#include <cstddef>
#include <set>
#include <string>

#include "files/system_calls.h"

namespace korvat::tests {

struct file_system_capabilities {
    bool no_replace_flag = true;      // renameat2 takes RENAME_NOREPLACE (else EINVAL)
    bool hard_links = true;           // linkat works (else EPERM)
    bool link_keeps_identity = true;  // a link has its file's inode number (sshfs: a new one)
    bool folds_case = false;          // a lookup finds an entry under any letter case
    bool open_files_movable = true;   // an open file can be renamed or deleted (SMB: EBUSY)
    bool flock_reaches = true;        // a flock of another mount's process is seen
    bool ofd_lock_reaches = true;     // so is an open-file-description lock
};

class capability_calls : public system_calls {
public:
    explicit capability_calls(file_system_capabilities capabilities) : can_(capabilities) {}

    // When not 0, the lookup (stat_at) that many calls on fails with EIO.
    std::size_t lookups_to_failure = 0;

    int open_at(int folder, const char* name, int flags, mode_t mode) override;
    int stat_at(int folder, const char* name, struct stat& status, int flags) override;
    int unlink_at(int folder, const char* name) override;
    int rename_no_replace(int folder, const char* from, const char* to) override;
    int link_at(int folder, const char* from, const char* to) override;
    int rename_at(int folder, const char* from, const char* to) override;
    int flock_exclusive(int fd) override;
    int ofd_lock(int fd, bool for_writing) override;
    bool held_elsewhere(int fd) override;
    bool ofd_held_elsewhere(int fd) override;

private:
    // The entry a name finds: under a folded lookup, the one that matches
    // ignoring case when the exact spelling has none.
    std::string entry_for(int folder, const char* name) const;
    // Whether a descriptor of this process has the file under name open.
    bool is_open(int folder, const std::string& entry) const;
    int refuse(int number) const;

    file_system_capabilities can_;
    std::set<std::string> renumbered_;  // names made by a link that got an identity of its own
};

}  // namespace korvat::tests
