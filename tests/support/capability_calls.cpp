/*
 * Forwards file calls to system_calls after bending them to the switches in can_: a capability
 * that is off becomes a refusal with errno set, or a changed result. Names go through entry_for
 * first, so that the real call, the open-file check and the set of renumbered names speak of the
 * same directory entry. link_at puts names into that set, rename_at and unlink_at move or drop
 * them, and stat_at reads it to report another inode number.
 */
#include "tests/support/capability_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/dos_names.h"
#include "files/unique_fd.h"

namespace korvat::tests {

namespace {

// Far above any inode number a temporary folder hands out.
constexpr ino_t renumbered_offset = ino_t{1} << 40;

bool has_entry(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

int capability_calls::refuse(int number) const {
    errno = number;
    return -1;
}

// An exact spelling wins over a folded match. With only CUSTINQ.PRG in the folder, "custinq.prg"
// gives CUSTINQ.PRG. A name that matches nothing comes back unchanged, so a new file gets the
// caller's spelling and a failed lookup keeps the kernel's own errno.
std::string capability_calls::entry_for(int folder, const char* name) const {
    if (!can_.folds_case || has_entry(folder, name)) return name;
    // The listing needs a descriptor of its own: closedir closes the one given to fdopendir, which
    // must not be the caller's folder.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return name;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return name;
    }
    std::string found = name;
    while (const dirent* item = ::readdir(listing)) {
        if (same_ignoring_case(item->d_name, name)) {
            found = item->d_name;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

bool capability_calls::is_open(int folder, const std::string& entry) const {
    struct stat named {};
    if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return false;
    std::error_code failure;
    // Compares device and inode, so a file opened under another of its names is found too. If the
    // directory cannot be listed, the loop has no entries and the file counts as not open.
    for (const auto& item : std::filesystem::directory_iterator("/proc/self/fd", failure)) {
        struct stat opened {};
        const int fd = std::stoi(item.path().filename().string());
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) return true;
    }
    return false;
}

int capability_calls::open_at(int folder, const char* name, int flags, mode_t mode) {
    return system_calls::open_at(folder, entry_for(folder, name).c_str(), flags, mode);
}

int capability_calls::stat_at(int folder, const char* name, struct stat& status, int flags) {
    // Set to 1, the next lookup fails; set to 2, one goes through first. The count stops at 0,
    // which disarms it, so later lookups work again.
    if (lookups_to_failure != 0 && --lookups_to_failure == 0) return refuse(EIO);
    const std::string entry = entry_for(folder, name);
    const int result = system_calls::stat_at(folder, entry.c_str(), status, flags);
    if (result == 0 && renumbered_.contains(entry)) status.st_ino += renumbered_offset;
    return result;
}

int capability_calls::unlink_at(int folder, const char* name) {
    const std::string entry = entry_for(folder, name);
    // Asked before the real call, because afterwards the name no longer leads to the file.
    if (!can_.open_files_movable && is_open(folder, entry)) return refuse(EBUSY);
    const int result = system_calls::unlink_at(folder, entry.c_str());
    if (result == 0) renumbered_.erase(entry);
    return result;
}

int capability_calls::rename_no_replace(int folder, const char* from, const char* to) {
    if (!can_.no_replace_flag) return refuse(EINVAL);
    const std::string entry = entry_for(folder, from);
    if (!can_.open_files_movable && is_open(folder, entry)) return refuse(EBUSY);
    return system_calls::rename_no_replace(folder, entry.c_str(), entry_for(folder, to).c_str());
}

int capability_calls::link_at(int folder, const char* from, const char* to) {
    if (!can_.hard_links) return refuse(EPERM);
    const std::string entry = entry_for(folder, to);
    const int result = system_calls::link_at(folder, entry_for(folder, from).c_str(), entry.c_str());
    // Only the new name is marked; the old one keeps reporting the real inode number, so the two
    // look like different files.
    if (result == 0 && !can_.link_keeps_identity) renumbered_.insert(entry);
    return result;
}

int capability_calls::rename_at(int folder, const char* from, const char* to) {
    const std::string old_entry = entry_for(folder, from);
    const std::string new_entry = entry_for(folder, to);
    if (!can_.open_files_movable && is_open(folder, old_entry)) return refuse(EBUSY);
    const int result = system_calls::rename_at(folder, old_entry.c_str(), new_entry.c_str());
    if (result != 0) return result;
    // The mark follows the file. A marked file renamed over an unmarked one leaves the target
    // marked, and an unmarked file renamed over a marked one clears the target, whose old file is
    // gone.
    const bool moved = renumbered_.erase(old_entry) != 0;
    renumbered_.erase(new_entry);
    if (moved) renumbered_.insert(new_entry);
    return result;
}

// A lock that does not reach others still reports success, but none is taken.
int capability_calls::flock_exclusive(int fd) { return can_.flock_reaches ? system_calls::flock_exclusive(fd) : 0; }

int capability_calls::ofd_lock(int fd, bool for_writing) {
    return can_.ofd_lock_reaches ? system_calls::ofd_lock(fd, for_writing) : 0;
}

bool capability_calls::held_elsewhere(int fd) { return can_.flock_reaches && system_calls::held_elsewhere(fd); }

bool capability_calls::ofd_held_elsewhere(int fd) {
    return can_.ofd_lock_reaches && system_calls::ofd_held_elsewhere(fd);
}

}  // namespace korvat::tests
