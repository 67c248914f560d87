#include "files/posix_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/dos_error.h"
#include "files/dos_names.h"
#include "files/posix_errors.h"

namespace korvat {
namespace {

// Offers every entry of the directory to offer until it returns true.
template <typename Offer>
int list_directory(int directory, Offer offer) {
    const int fd = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return dos_error_of_errno(errno);
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int failure = errno;
        ::close(fd);
        return dos_error_of_errno(failure);
    }
    errno = 0;
    while (const dirent* item = ::readdir(listing)) {
        if (offer(std::string_view(item->d_name))) break;
        errno = 0;
    }
    const int failure = errno;
    ::closedir(listing);
    return failure != 0 ? dos_error_of_errno(failure) : 0;
}

// Lists the directory for the entry that wanted denotes. Returns 0 with
// entry empty when there is none.
int search_directory(int directory, const std::string& wanted, std::string& entry) {
    entry_choice choice(wanted);
    if (const int failure = list_directory(directory, [&](std::string_view item) { return choice.offer(item); }))
        return failure;
    entry = choice.chosen();
    return 0;
}

// The exact spelling is tried first, so a directory that may not be listed
// still yields the names spelt as on disk.
int find_entry(int directory, const std::string& wanted, std::string& entry) {
    struct stat status {};
    if (::fstatat(directory, wanted.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        entry = wanted;
        return 0;
    }
    if (errno != ENOENT) return dos_error_of_errno(errno);
    return search_directory(directory, wanted, entry);
}

int open_directory(int parent, const char* name, unique_fd& directory) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? dos_error::path_not_found : dos_error_of_errno(errno);
    directory = unique_fd(fd);
    return 0;
}

int enter_directory(unique_fd& directory, const std::string& part) {
    unique_fd next;
    if (part == "." || part == "..") {
        if (const int failure = open_directory(directory.get(), part.c_str(), next)) return failure;
    } else {
        std::string entry;
        if (const int failure = find_entry(directory.get(), disk_spelling(part), entry)) return failure;
        if (entry.empty()) return dos_error::path_not_found;
        if (const int failure = open_directory(directory.get(), entry.c_str(), next)) return failure;
    }
    directory = std::move(next);
    return 0;
}

}  // namespace

int find_case_twin(const located_name& where, bool& twin) {
    twin = false;
    return list_directory(where.directory.get(), [&](std::string_view item) {
        twin = item != where.entry && same_ignoring_case(item, where.entry);
        return twin;
    });
}

int locate(std::string_view name, located_name& where) {
    dos_path path;
    if (const int failure = parse_dos_name(name, path)) return failure;
    unique_fd directory;
    if (const int failure = open_directory(AT_FDCWD, path.from_root ? "/" : ".", directory)) return failure;
    for (const std::string& part : path.directories) {
        if (const int failure = enter_directory(directory, part)) return failure;
    }
    std::string wanted = disk_spelling(path.file);
    std::string entry;
    if (const int failure = find_entry(directory.get(), wanted, entry)) return failure;
    where.directory = std::move(directory);
    where.dos_part = std::move(path.file);
    where.wanted = std::move(wanted);
    where.entry = std::move(entry);
    return 0;
}

}  // namespace korvat
