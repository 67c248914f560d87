#pragma once
// The calls of the kernel whose answers differ from one file system to the
// next: those that take a name inside a folder, and the locks. FAT, exFAT
// and SMB have no hard links, many FUSE drivers refuse RENAME_NOREPLACE,
// sshfs gives a new link a new inode number, NTFS and FAT fold letter case
// in their lookups, and a lock may reach only the processes of one mount.
// The file layer makes these calls through this class alone and finds out
// what a file system can do from what it answers, so that a test can stand
// in any such file system over the real files of a temporary folder.
//
// Each returns what the system call returns, with errno set on failure.

#include <sys/stat.h>

namespace korvat {

class system_calls {
public:
    virtual ~system_calls() = default;

    virtual int open_at(int folder, const char* name, int flags, mode_t mode);
    virtual int stat_at(int folder, const char* name, struct stat& status, int flags);
    virtual int unlink_at(int folder, const char* name);
    // renameat2 with RENAME_NOREPLACE: EINVAL (or ENOSYS) where the file
    // system does not take the flag.
    virtual int rename_no_replace(int folder, const char* from, const char* to);
    virtual int link_at(int folder, const char* from, const char* to);
    // A plain rename, which replaces what stands under to.
    virtual int rename_at(int folder, const char* from, const char* to);

    // Both locks a file can take without waiting: flock, and an
    // open-file-description lock of the whole file (which NFS and SMB
    // clients hand to the server), write or read as the descriptor allows.
    // Each gives 0, EWOULDBLOCK when another holder has it, or the error of
    // a file system that has no such lock.
    virtual int flock_exclusive(int fd);
    virtual int ofd_lock(int fd, bool for_writing);
    // Whether another open file description holds a flock on the file;
    // only on a descriptor that holds none itself, since the probe takes one.
    virtual bool held_elsewhere(int fd);
    // Whether another open file description holds an open-file-description
    // lock of any kind on the file.
    virtual bool ofd_held_elsewhere(int fd);
};

// The kernel's own calls.
system_calls& kernel_calls();

}  // namespace korvat
