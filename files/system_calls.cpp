/*
 * Hands each request to the kernel through again_if_interrupted; the methods differ in how they
 * tell the outcome. Those that take a name return the raw result and leave the cause in errno, the
 * two that take a lock return the cause itself, and the two probes reduce it to a bool. The class
 * keeps no state, so one shared object can serve all callers.
 */
#include "files/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "files/interrupted.h"

namespace korvat {

namespace {

#ifdef RENAME_NOREPLACE
constexpr unsigned no_replace_flag = RENAME_NOREPLACE;
#else
constexpr unsigned no_replace_flag = 1;  // the kernel's value
#endif

// The zeroed l_len means up to the end of the file, however far it grows, and the F_OFD commands
// require the zeroed l_pid.
struct flock whole_file(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

int error_or_zero(int result) { return result == 0 ? 0 : errno; }

}  // namespace

int system_calls::open_at(int folder, const char* name, int flags, mode_t mode) {
    return again_if_interrupted([&] { return ::openat(folder, name, flags, mode); });
}

int system_calls::stat_at(int folder, const char* name, struct stat& status, int flags) {
    return again_if_interrupted([&] { return ::fstatat(folder, name, &status, flags); });
}

int system_calls::unlink_at(int folder, const char* name) {
    return again_if_interrupted([&] { return ::unlinkat(folder, name, 0); });
}

int system_calls::rename_no_replace(int folder, const char* from, const char* to) {
#ifdef SYS_renameat2
    return again_if_interrupted(
        [&] { return static_cast<int>(::syscall(SYS_renameat2, folder, from, folder, to, no_replace_flag)); });
#else
    errno = ENOSYS;
    return -1;
#endif
}

int system_calls::link_at(int folder, const char* from, const char* to) {
    return again_if_interrupted([&] { return ::linkat(folder, from, folder, to, 0); });
}

int system_calls::rename_at(int folder, const char* from, const char* to) {
    return again_if_interrupted([&] { return ::renameat(folder, from, folder, to); });
}

int system_calls::flock_exclusive(int fd) {
    return error_or_zero(again_if_interrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }));
}

int system_calls::ofd_lock(int fd, bool for_writing) {
    struct flock range = whole_file(for_writing ? F_WRLCK : F_RDLCK);
    if (again_if_interrupted([&] { return ::fcntl(fd, F_OFD_SETLK, &range); }) == 0) return 0;
    // POSIX lets fcntl report a conflicting lock as either error; both become the value flock
    // gives.
    return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
}

bool system_calls::held_elsewhere(int fd) {
    // A shared request conflicts only with an exclusive holder; any other error counts as not
    // held.
    if (again_if_interrupted([&] { return ::flock(fd, LOCK_SH | LOCK_NB); }) != 0) return errno == EWOULDBLOCK;
    (void)again_if_interrupted([&] { return ::flock(fd, LOCK_UN); });
    return false;
}

bool system_calls::ofd_held_elsewhere(int fd) {
    // A write lock is kept out by a lock of either kind.
    struct flock range = whole_file(F_WRLCK);
    // The query overwrites range with a conflicting lock, or sets l_type to F_UNLCK when there is
    // none.
    return again_if_interrupted([&] { return ::fcntl(fd, F_OFD_GETLK, &range); }) == 0 && range.l_type != F_UNLCK;
}

system_calls& kernel_calls() {
    static system_calls kernel;
    return kernel;
}

}  // namespace korvat
