#include "files/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "files/dos_error.h"
#include "files/dos_names.h"
#include "files/interrupted.h"
#include "files/posix_errors.h"
#include "files/posix_identity.h"
#include "files/posix_lookup.h"
#include "files/unique_fd.h"

namespace korvat {

namespace {

int status_of(int fd, struct stat& status) {
    return again_if_interrupted([&] { return ::fstat(fd, &status); });
}

bool synced(int fd) {
    return again_if_interrupted([&] { return ::fsync(fd); }) == 0;
}

bool read_only(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

// The handles of this file system are file descriptors.
int fd_of(file_handle handle) { return static_cast<int>(handle); }
int fd_of(folder_handle folder) { return static_cast<int>(folder); }

// A folder that has room for no further entry says so with ENOSPC, as a
// full disk does: the free inodes tell the two apart.
dos_error creation_error(int folder, int number) {
    struct statvfs space {};
    if (number == ENOSPC && again_if_interrupted([&] { return ::fstatvfs(folder, &space); }) == 0 &&
        space.f_files != 0 && space.f_favail == 0)
        return dos_error::too_many_files;
    return dos_error_of_errno(number);
}

// A lookup that finds no entry: the file is gone. Any other failure is the
// file system's own and is told as such.
dos_error lookup_error(int number) { return number == ENOENT ? dos_error::file_changed : dos_error_of_errno(number); }

}  // namespace

posix_file_system::posix_file_system(system_calls& calls) : calls_(calls), renames_(calls) {}

// The entry itself, a link not followed.
dos_error posix_file_system::entry_status(int folder, const std::string& entry, struct stat& status) {
    if (calls_.stat_at(folder, entry.c_str(), status, AT_SYMLINK_NOFOLLOW) != 0) return dos_error_of_errno(errno);
    return dos_error::none;
}

// Opens an entry found on disk for reading and checks that it is a regular
// file; nothing is changed in the file when the check fails.
dos_error posix_file_system::open_regular_for_reading(int folder, const std::string& entry, unique_fd& file) {
    // O_NONBLOCK keeps a pipe from blocking the open; it means nothing to a regular file.
    const int fd = calls_.open_at(folder, entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) return dos_error_of_errno(errno);
    file = unique_fd(fd);
    struct stat status {};
    if (status_of(fd, status) != 0) return dos_error_of_errno(errno);
    if (!S_ISREG(status.st_mode)) return dos_error::path_file_access_error;
    return dos_error::none;
}

// Only a name that no entry has in any letter case is created, and never
// through a link: the file written is always one this call made. It is
// locked at once, so that a run on another mount of the folder can tell it
// from a stale one where the locks reach that far.
dos_error posix_file_system::create_file(int folder, const folder_entry& where, file_handle& handle, file_id& id) {
    if (!where.entry.empty()) return dos_error::file_already_exists;
    const int fd = calls_.open_at(folder, where.wanted.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return creation_error(folder, errno);
    unique_fd file(fd);
    struct stat status {};
    if (status_of(fd, status) != 0) return dos_error_of_errno(errno);
    // A file system without these locks still gets the file.
    (void)calls_.flock_exclusive(fd);
    (void)calls_.ofd_lock(fd, true);
    id = identity_of(status);
    handle = file_handle{file.release()};
    return dos_error::none;
}

// Another run holds the file: its flock (this mount) or its open-file-
// description lock (which NFS and SMB clients pass on to the server). A
// file system that has neither lock answers as if none were held.
dos_error posix_file_system::lock_program_file(int fd) {
    if (calls_.flock_exclusive(fd) == EWOULDBLOCK) return dos_error::permission_denied;
    // A read lock is all a file open for reading may take; a run that holds
    // one shows in the test for a write lock.
    if (calls_.ofd_lock(fd, false) == EWOULDBLOCK || calls_.ofd_held_elsewhere(fd)) return dos_error::permission_denied;
    return dos_error::none;
}

// The name may have been given to another file between the open and the
// lock (a run that committed in between), so the lock only counts when the
// entry still leads to the file opened. The entry's own identity is the one
// later steps check: for a link, the link.
dos_error posix_file_system::take_program_file(int folder, const std::string& entry, int fd, file_id& id) {
    if (const dos_error failure = lock_program_file(fd); failed(failure)) return failure;
    struct stat opened {};
    struct stat named {};
    struct stat status {};
    if (status_of(fd, opened) != 0) return dos_error_of_errno(errno);
    if (calls_.stat_at(folder, entry.c_str(), named, 0) != 0) return dos_error::permission_denied;
    if (identity_of(opened) != identity_of(named)) return dos_error::permission_denied;
    if (failed(entry_status(folder, entry, status))) return dos_error::permission_denied;
    id = identity_of(status);
    return dos_error::none;
}

// Whether a run of the program holds the regular file under entry: a work
// file that another run is writing is not stale. probed is the identity of
// the file that was asked, when one could be opened.
bool posix_file_system::held_by_a_run(int folder, const std::string& entry, std::optional<file_id>& probed) {
    const int fd = calls_.open_at(folder, entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0);
    if (fd < 0) return false;
    unique_fd file(fd);
    struct stat status {};
    if (status_of(fd, status) == 0) probed = identity_of(status);
    return calls_.held_elsewhere(fd) || calls_.ofd_held_elsewhere(fd);
}

dos_error posix_file_system::open_folder(std::string_view name, folder_handle& folder, std::string& file_name) {
    unique_fd opened;
    if (const dos_error failure = locate_folder(calls_, name, opened, file_name); failed(failure)) return failure;
    folder = folder_handle{opened.release()};
    return dos_error::none;
}

void posix_file_system::close_folder(folder_handle folder) { ::close(fd_of(folder)); }

bool posix_file_system::folder_is_named(folder_handle folder, std::string_view directory) {
    unique_fd named;
    std::string file_part;
    // A name of no account stands behind the directory part, so that it parses.
    if (failed(locate_folder(calls_, std::string(directory) + "X", named, file_part))) return false;
    struct stat now {};
    struct stat held {};
    if (status_of(named.get(), now) != 0 || status_of(fd_of(folder), held) != 0) return false;
    return identity_of(now) == identity_of(held);
}

dos_error posix_file_system::open_for_reading(folder_handle opened, std::string_view name, file_handle& handle,
                                              std::string& disk_name, file_id& id) {
    const int folder = fd_of(opened);
    folder_entry where;
    if (const dos_error failure = find_in_folder(calls_, folder, name, where); failed(failure)) return failure;
    if (where.entry.empty()) return dos_error::file_not_found;
    unique_fd file;
    if (const dos_error failure = open_regular_for_reading(folder, where.entry, file); failed(failure)) return failure;
    between_lookup_and_call();
    if (const dos_error failure = take_program_file(folder, where.entry, file.get(), id); failed(failure))
        return failure;
    disk_name = dos_spelling(where.dos_part, where.entry);
    handle = file_handle{file.release()};
    return dos_error::none;
}

dos_error posix_file_system::open_for_writing(folder_handle opened, std::string_view name, file_handle& handle,
                                              file_id& id) {
    const int folder = fd_of(opened);
    folder_entry where;
    if (const dos_error failure = find_in_folder(calls_, folder, name, where); failed(failure)) return failure;
    between_lookup_and_call();
    return create_file(folder, where, handle, id);
}

dos_error posix_file_system::check_no_case_twin(folder_handle opened, std::string_view name) {
    const int folder = fd_of(opened);
    folder_entry where;
    if (const dos_error failure = find_in_folder(calls_, folder, name, where); failed(failure)) return failure;
    if (where.entry.empty()) return dos_error::none;
    bool twin = false;
    // A directory that may not be listed shows no twin; the name is taken as found.
    if (failed(find_case_twin(calls_, folder, where.entry, twin))) return dos_error::none;
    return twin ? dos_error::ambiguous_name : dos_error::none;
}

dos_error posix_file_system::read(file_handle handle, std::span<char> buffer, std::size_t& got) {
    for (;;) {
        const ssize_t count = ::read(fd_of(handle), buffer.data(), buffer.size());
        if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return dos_error::none;
        }
        if (errno != EINTR) return dos_error_of_errno(errno);
    }
}

dos_error posix_file_system::write(file_handle handle, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_of(handle), bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return dos_error_of_errno(errno);
        }
        if (count == 0) return dos_error::disk_full;
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    // The disk starts on what is written while the conversion goes on, so
    // the fsync before the commit waits for the last part only. A file
    // system that cannot do this still gets everything from the fsync.
    ::sync_file_range(fd_of(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
    return dos_error::none;
}

dos_error posix_file_system::sync(file_handle handle) {
    if (synced(fd_of(handle)) || errno == EINVAL) return dos_error::none;  // EINVAL: nothing to flush on such a file
    return dos_error_of_errno(errno);
}

dos_error posix_file_system::close(file_handle handle) {
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(fd_of(handle)) == 0 || errno == EINTR) return dos_error::none;
    return dos_error_of_errno(errno);
}

dos_error posix_file_system::remove(folder_handle opened, std::string_view name, std::optional<file_id> expected) {
    const int folder = fd_of(opened);
    folder_entry where;
    if (const dos_error failure = find_in_folder(calls_, folder, name, where); failed(failure)) return failure;
    if (where.entry.empty()) return expected ? dos_error::file_changed : dos_error::file_not_found;
    // A stale file is asked about its holder first, so that the last look
    // before the deletion is the one at the entry itself: another program
    // can put a file under the name only between that look and the unlink.
    std::optional<file_id> probed;
    const bool held = !expected && held_by_a_run(folder, where.entry, probed);
    between_lookup_and_call();
    struct stat status {};
    if (calls_.stat_at(folder, where.entry.c_str(), status, AT_SYMLINK_NOFOLLOW) != 0)
        return expected ? lookup_error(errno) : dos_error_of_errno(errno);
    if (expected && identity_of(status) != *expected) return dos_error::file_changed;
    if (S_ISDIR(status.st_mode)) return dos_error::path_file_access_error;
    // The caller's own file goes whatever mode the umask gave it.
    if (!expected && !S_ISLNK(status.st_mode) && read_only(status)) return dos_error::path_file_access_error;
    if (held) return dos_error::file_already_open;
    if (probed && *probed != identity_of(status)) return dos_error::file_changed;
    if (calls_.unlink_at(folder, where.entry.c_str()) != 0)
        return errno == EBUSY ? dos_error::file_already_open : dos_error_of_errno(errno);
    return dos_error::none;
}

dos_error posix_file_system::rename(folder_handle opened, std::string_view from, std::string_view to,
                                    const file_id& expected) {
    const int folder = fd_of(opened);
    folder_entry old_name, new_name;
    if (const dos_error failure = find_in_folder(calls_, folder, from, old_name); failed(failure)) return failure;
    if (old_name.entry.empty()) return dos_error::file_not_found;
    if (const dos_error failure = find_in_folder(calls_, folder, to, new_name); failed(failure)) return failure;
    if (!new_name.entry.empty()) return dos_error::file_already_exists;
    struct stat status {};
    if (calls_.stat_at(folder, old_name.entry.c_str(), status, AT_SYMLINK_NOFOLLOW) != 0) return lookup_error(errno);
    if (identity_of(status) != expected) return dos_error::file_changed;
    if (S_ISDIR(status.st_mode)) return dos_error::path_file_access_error;
    between_lookup_and_call();
    if (const dos_error failure = renames_.rename(folder, old_name.entry, new_name.wanted, expected); failed(failure))
        return failure;
    // Another file can take the old name between the check and the rename:
    // then it is that file which moved. It is not the program's to move
    // again, so it stays where it is; the caller reports what it finds where.
    return check_entry(folder, new_name.wanted, expected);
}

dos_error posix_file_system::check_entry(int folder, const std::string& entry, const file_id& expected) {
    struct stat status {};
    if (calls_.stat_at(folder, entry.c_str(), status, AT_SYMLINK_NOFOLLOW) != 0) return lookup_error(errno);
    return identity_of(status) == expected ? dos_error::none : dos_error::file_changed;
}

dos_error posix_file_system::check_file(folder_handle opened, std::string_view name, const file_id& expected) {
    const int folder = fd_of(opened);
    folder_entry where;
    if (const dos_error failure = find_in_folder(calls_, folder, name, where); failed(failure)) return failure;
    if (where.entry.empty()) return dos_error::file_changed;
    return check_entry(folder, where.entry, expected);
}

dos_error posix_file_system::sync_directory(folder_handle folder) {
    if (synced(fd_of(folder)) || errno == EINVAL) return dos_error::none;
    return dos_error_of_errno(errno);
}

}  // namespace korvat
