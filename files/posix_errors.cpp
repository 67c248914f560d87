/*
 * Folds errno values into the fewer DOS errors with one stateless switch; callers for whom a
 * number means something narrower test for it first and pass on the rest.
 */
#include "files/posix_errors.h"

#include <cerrno>

#include "files/dos_error.h"

namespace korvat {

dos_error dos_error_of_errno(int number) {
    switch (number) {
        case 0: return dos_error::none;
        case ENOENT: return dos_error::file_not_found;
        case ENOTDIR:
        case ELOOP: return dos_error::path_not_found;
        // File creation first checks for used-up inodes, which also give ENOSPC but become
        // too_many_files.
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return dos_error::disk_full;
        case EMFILE:
        case ENFILE: return dos_error::too_many_files;
        case EEXIST:
        case ENOTEMPTY: return dos_error::file_already_exists;
        case EXDEV: return dos_error::rename_across_disks;
        case ENAMETOOLONG: return dos_error::bad_file_name;
        case EBADF: return dos_error::bad_file_number;
        case ETXTBSY:
        // A refused rename or unlink turns EBUSY into file_already_open without coming here.
        case EBUSY: return dos_error::permission_denied;    // held by another program
        default: return dos_error::path_file_access_error;  // EACCES, EPERM, EISDIR, EROFS, EIO...
    }
}

}  // namespace korvat
