#include "files/posix_file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "files/dos_error.h"
#include "files/dos_names.h"
#include "files/posix_errors.h"
#include "files/posix_lookup.h"

namespace korvat {

namespace {

#ifdef RENAME_NOREPLACE
constexpr unsigned no_replace_flag = RENAME_NOREPLACE;
#else
constexpr unsigned no_replace_flag = 1;  // the kernel's value
#endif

bool read_only(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

// Opens an entry found on disk for reading and checks that it is a regular
// file; nothing is changed in the file when the check fails.
dos_error open_regular_for_reading(const located_name& where, unique_fd& file) {
    // O_NONBLOCK keeps a pipe from blocking the open; it means nothing to a regular file.
    const int fd = ::openat(where.directory.get(), where.entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return dos_error_of_errno(errno);
    file = unique_fd(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return dos_error_of_errno(errno);
    if (!S_ISREG(status.st_mode)) return dos_error::path_file_access_error;
    return dos_error::none;
}

// Only a name that no entry has in any letter case is created, and never
// through a link: the file written is always one this call made.
dos_error create_file(const located_name& where, file_handle& handle) {
    if (!where.entry.empty()) return dos_error::file_already_exists;
    const int fd = ::openat(where.directory.get(), where.wanted.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return dos_error_of_errno(errno);
    handle = fd;
    return dos_error::none;
}

// Takes the lock of an open program file. The name may have been given to
// another file between the open and the lock (a run that committed in
// between), so the lock only counts when the entry still is that file.
dos_error lock_program_file(const located_name& where, int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? dos_error::permission_denied : dos_error_of_errno(errno);
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0) return dos_error_of_errno(errno);
    if (::fstatat(where.directory.get(), where.entry.c_str(), &named, 0) != 0) return dos_error::permission_denied;
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return dos_error::permission_denied;
    return dos_error::none;
}

// Both ways refuse to replace a name that exists, even one made meanwhile.
dos_error rename_without_replacing(const located_name& from, const located_name& to) {
    const int old_directory = from.directory.get(), new_directory = to.directory.get();
    const char *old_name = from.entry.c_str(), *new_name = to.wanted.c_str();
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, old_directory, old_name, new_directory, new_name, no_replace_flag) == 0)
        return dos_error::none;
    if (errno != EINVAL && errno != ENOSYS) return dos_error_of_errno(errno);
#endif
    // The file system refuses the flag: a hard link fails on an existing name.
    if (::linkat(old_directory, old_name, new_directory, new_name, 0) != 0) return dos_error_of_errno(errno);
    if (::unlinkat(old_directory, old_name, 0) != 0) {
        const int failure = errno;
        ::unlinkat(new_directory, new_name, 0);
        return dos_error_of_errno(failure);
    }
    return dos_error::none;
}

dos_error entry_status(const located_name& where, struct stat& status) {
    if (::fstatat(where.directory.get(), where.entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return dos_error_of_errno(errno);
    return dos_error::none;
}

}  // namespace

dos_error posix_file_system::open_for_reading(std::string_view name, file_handle& handle, std::string& disk_name) {
    located_name where;
    if (const dos_error failure = locate(name, where); failed(failure)) return failure;
    if (where.entry.empty()) return dos_error::file_not_found;
    unique_fd file;
    if (const dos_error failure = open_regular_for_reading(where, file); failed(failure)) return failure;
    if (const dos_error failure = lock_program_file(where, file.get()); failed(failure)) return failure;
    disk_name = dos_spelling(where.dos_part, where.entry);
    handle = file.release();
    return dos_error::none;
}

dos_error posix_file_system::open_for_writing(std::string_view name, file_handle& handle) {
    located_name where;
    if (const dos_error failure = locate(name, where); failed(failure)) return failure;
    return create_file(where, handle);
}

dos_error posix_file_system::check_no_case_twin(std::string_view name) {
    located_name where;
    if (const dos_error failure = locate(name, where); failed(failure)) return failure;
    if (where.entry.empty()) return dos_error::none;
    bool twin = false;
    // A directory that may not be listed shows no twin; the name is taken as found.
    if (failed(find_case_twin(where, twin))) return dos_error::none;
    return twin ? dos_error::ambiguous_name : dos_error::none;
}

dos_error posix_file_system::read(file_handle handle, std::span<char> buffer, std::size_t& got) {
    for (;;) {
        const ssize_t count = ::read(handle, buffer.data(), buffer.size());
        if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return dos_error::none;
        }
        if (errno != EINTR) return dos_error_of_errno(errno);
    }
}

dos_error posix_file_system::write(file_handle handle, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(handle, bytes.data(), bytes.size());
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
    ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
    return dos_error::none;
}

dos_error posix_file_system::sync(file_handle handle) {
    if (::fsync(handle) == 0 || errno == EINVAL) return dos_error::none;  // EINVAL: nothing to flush on such a file
    return dos_error_of_errno(errno);
}

dos_error posix_file_system::close(file_handle handle) {
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(handle) == 0 || errno == EINTR) return dos_error::none;
    return dos_error_of_errno(errno);
}

dos_error posix_file_system::remove(std::string_view name) {
    located_name where;
    if (const dos_error failure = locate(name, where); failed(failure)) return failure;
    if (where.entry.empty()) return dos_error::file_not_found;
    struct stat status {};
    if (const dos_error failure = entry_status(where, status); failed(failure)) return failure;
    if (S_ISDIR(status.st_mode)) return dos_error::path_file_access_error;
    if (!S_ISLNK(status.st_mode) && read_only(status)) return dos_error::path_file_access_error;
    if (::unlinkat(where.directory.get(), where.entry.c_str(), 0) != 0) return dos_error_of_errno(errno);
    return dos_error::none;
}

dos_error posix_file_system::rename(std::string_view from, std::string_view to) {
    located_name old_name, new_name;
    if (const dos_error failure = locate(from, old_name); failed(failure)) return failure;
    if (old_name.entry.empty()) return dos_error::file_not_found;
    if (const dos_error failure = locate(to, new_name); failed(failure)) return failure;
    if (!new_name.entry.empty()) return dos_error::file_already_exists;
    struct stat status {};
    if (const dos_error failure = entry_status(old_name, status); failed(failure)) return failure;
    if (S_ISDIR(status.st_mode)) return dos_error::path_file_access_error;
    return rename_without_replacing(old_name, new_name);
}

dos_error posix_file_system::sync_directory(std::string_view name) {
    located_name where;
    if (const dos_error failure = locate(name, where); failed(failure)) return failure;
    if (::fsync(where.directory.get()) == 0 || errno == EINVAL) return dos_error::none;
    return dos_error_of_errno(errno);
}

}  // namespace korvat
