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
dos_error list_directory(system_calls& calls, int directory, Offer offer) {
    const int fd = calls.open_at(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return dos_error_of_errno(errno);
    DIR* listing = nullptr;
    do listing = ::fdopendir(fd);
    while (listing == nullptr && errno == EINTR);
    if (listing == nullptr) {
        const int failure = errno;
        ::close(fd);
        return dos_error_of_errno(failure);
    }
    int failure = 0;
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(listing);
        // An interrupted read of the listing leaves its place as it was.
        if (item == nullptr && errno == EINTR) continue;
        if (item == nullptr) {
            failure = errno;
            break;
        }
        if (offer(std::string_view(item->d_name))) break;
    }
    ::closedir(listing);
    return dos_error_of_errno(failure);
}

// Lists the directory for the entry that wanted denotes. Returns none with
// entry empty when there is none.
dos_error search_directory(system_calls& calls, int directory, const std::string& wanted, std::string& entry) {
    entry_choice choice(wanted);
    const dos_error failure =
        list_directory(calls, directory, [&](std::string_view item) { return choice.offer(item); });
    if (failed(failure)) return failure;
    entry = choice.chosen();
    return dos_error::none;
}

// The exact spelling is tried first, so a directory that may not be listed
// still yields the names spelt as on disk.
dos_error find_entry(system_calls& calls, int directory, const std::string& wanted, std::string& entry) {
    struct stat status {};
    if (calls.stat_at(directory, wanted.c_str(), status, AT_SYMLINK_NOFOLLOW) == 0) {
        entry = wanted;
        return dos_error::none;
    }
    if (errno != ENOENT) return dos_error_of_errno(errno);
    return search_directory(calls, directory, wanted, entry);
}

dos_error open_directory(system_calls& calls, int parent, const char* name, unique_fd& directory) {
    const int fd = calls.open_at(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return errno == ENOENT ? dos_error::path_not_found : dos_error_of_errno(errno);
    directory = unique_fd(fd);
    return dos_error::none;
}

dos_error enter_directory(system_calls& calls, unique_fd& directory, const std::string& part) {
    unique_fd next;
    if (part == "." || part == "..") {
        if (const dos_error failure = open_directory(calls, directory.get(), part.c_str(), next); failed(failure))
            return failure;
    } else {
        std::string entry;
        if (const dos_error failure = find_entry(calls, directory.get(), disk_spelling(part), entry); failed(failure))
            return failure;
        if (entry.empty()) return dos_error::path_not_found;
        if (const dos_error failure = open_directory(calls, directory.get(), entry.c_str(), next); failed(failure))
            return failure;
    }
    directory = std::move(next);
    return dos_error::none;
}

}  // namespace

dos_error find_case_twin(system_calls& calls, int folder, const std::string& entry, bool& twin) {
    // Counted from the listing alone: a file system that folds letter case
    // finds an entry under a spelling that the listing does not show, and
    // some FUSE drivers number each spelling of one entry apart.
    std::size_t spellings = 0;
    const dos_error failure = list_directory(calls, folder, [&](std::string_view item) {
        if (same_ignoring_case(item, entry)) ++spellings;
        return spellings > 1;
    });
    if (failed(failure)) return failure;
    twin = spellings > 1;
    return dos_error::none;
}

dos_error locate_folder(system_calls& calls, std::string_view name, unique_fd& folder, std::string& file_part) {
    dos_path path;
    if (const dos_error failure = parse_dos_name(name, path); failed(failure)) return failure;
    unique_fd directory;
    if (const dos_error failure = open_directory(calls, AT_FDCWD, path.from_root ? "/" : ".", directory);
        failed(failure))
        return failure;
    for (const std::string& part : path.directories) {
        if (const dos_error failure = enter_directory(calls, directory, part); failed(failure)) return failure;
    }
    folder = std::move(directory);
    file_part = std::move(path.file);
    return dos_error::none;
}

dos_error find_in_folder(system_calls& calls, int folder, std::string_view name, folder_entry& found) {
    if (name.find_first_of("/\\") != std::string_view::npos) return dos_error::bad_file_name;
    std::string part;
    if (!canonical_dos_part(name, part)) return dos_error::bad_file_name;
    std::string wanted = disk_spelling(part);
    std::string entry;
    if (const dos_error failure = find_entry(calls, folder, wanted, entry); failed(failure)) return failure;
    found.dos_part = std::move(part);
    found.wanted = std::move(wanted);
    found.entry = std::move(entry);
    return dos_error::none;
}

}  // namespace korvat
