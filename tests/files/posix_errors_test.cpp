// What a failed system call shows the user: the DOS error of each errno.

#include "files/posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/support/dos_error_printer.h"

namespace korvat {
namespace {

struct errno_case {
    int number;
    dos_error error;
};

// One row per errno the program tells apart, and the ones it knowingly
// leaves to the general access error.
// clang-format off
const errno_case errno_cases[] = {
    {0, dos_error::none},
    {ENOENT, dos_error::file_not_found},
    {ENOTDIR, dos_error::path_not_found},             {ELOOP, dos_error::path_not_found},
    {ENOSPC, dos_error::disk_full},                   {EDQUOT, dos_error::disk_full},
    {EFBIG, dos_error::disk_full},
    {EMFILE, dos_error::too_many_files},              {ENFILE, dos_error::too_many_files},
    {EEXIST, dos_error::file_already_exists},         {ENOTEMPTY, dos_error::file_already_exists},
    {EXDEV, dos_error::rename_across_disks},
    {ENAMETOOLONG, dos_error::bad_file_name},
    {EBADF, dos_error::bad_file_number},
    {ETXTBSY, dos_error::permission_denied},          {EBUSY, dos_error::permission_denied},
    {EACCES, dos_error::path_file_access_error},      {EPERM, dos_error::path_file_access_error},
    {EISDIR, dos_error::path_file_access_error},      {EROFS, dos_error::path_file_access_error},
    {EIO, dos_error::path_file_access_error},         {EINVAL, dos_error::path_file_access_error},
};
// clang-format on

TEST(posix_errors, each_errno_gives_its_dos_error) {
    for (const errno_case& c : errno_cases) {
        SCOPED_TRACE(c.number == 0 ? "0" : strerrorname_np(c.number));
        EXPECT_EQ(dos_error_of_errno(c.number), c.error);
    }
}

}  // namespace
}  // namespace korvat
