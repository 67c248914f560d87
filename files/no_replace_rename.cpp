#include "files/no_replace_rename.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "files/posix_errors.h"
#include "files/posix_identity.h"

namespace korvat {

namespace {

// What a file system answers for a step it does not have.
bool flag_refused(int number) { return number == EINVAL || number == ENOSYS || number == EOPNOTSUPP; }
bool links_refused(int number) {
    return number == EPERM || number == EOPNOTSUPP || number == ENOSYS || number == EMLINK || number == EXDEV;
}

}  // namespace

dos_error rename_error(int number) {
    switch (number) {
        case EPERM: return dos_error::illegal_function_call;  // DOS has no number of its own for it
        case EBUSY: return dos_error::file_already_open;      // the file system keeps open files in place
        default: return dos_error_of_errno(number);
    }
}

rename_step no_replace_rename::step_of(std::uint64_t device) const {
    const auto known = std::ranges::find(steps_, device, &std::pair<std::uint64_t, rename_step>::first);
    return known == steps_.end() ? rename_step::no_replace_flag : known->second;
}

void no_replace_rename::take(std::uint64_t device, rename_step step) {
    const auto known = std::ranges::find(steps_, device, &std::pair<std::uint64_t, rename_step>::first);
    if (known == steps_.end())
        steps_.emplace_back(device, step);
    else
        known->second = step;
}

bool no_replace_rename::is_entry(int folder, const std::string& name, const file_id& expected) {
    struct stat status {};
    return calls_.stat_at(folder, name.c_str(), status, AT_SYMLINK_NOFOLLOW) == 0 && identity_of(status) == expected;
}

dos_error no_replace_rename::by_flag(int folder, const std::string& from, const std::string& to, bool& refused) {
    refused = false;
    if (calls_.rename_no_replace(folder, from.c_str(), to.c_str()) == 0) return dos_error::none;
    refused = flag_refused(errno);
    return rename_error(errno);
}

dos_error no_replace_rename::by_link(int folder, const std::string& from, const std::string& to,
                                     const file_id& expected, bool& refused) {
    refused = false;
    if (calls_.link_at(folder, from.c_str(), to.c_str()) != 0) {
        refused = links_refused(errno);
        return rename_error(errno);
    }
    if (!is_entry(folder, to, expected)) {
        // The link was made under a name that was free: taking it off
        // touches nothing else.
        const bool ours_moved = !is_entry(folder, from, expected);
        (void)calls_.unlink_at(folder, to.c_str());
        if (ours_moved) return dos_error::file_changed;
        refused = true;  // the link is another file to this file system
        return dos_error::none;
    }
    // The file is under both names now. Another program may have put a
    // file of its own under the old one since the link; that one stays.
    if (!is_entry(folder, from, expected)) return dos_error::none;
    if (calls_.unlink_at(folder, from.c_str()) != 0) {
        const int failure = errno;
        (void)calls_.unlink_at(folder, to.c_str());
        return rename_error(failure);
    }
    return dos_error::none;
}

dos_error no_replace_rename::by_free_name(int folder, const std::string& from, const std::string& to) {
    struct stat status {};
    if (calls_.stat_at(folder, to.c_str(), status, AT_SYMLINK_NOFOLLOW) == 0) return dos_error::file_already_exists;
    if (errno != ENOENT) return dos_error_of_errno(errno);
    if (calls_.rename_at(folder, from.c_str(), to.c_str()) != 0) return rename_error(errno);
    return dos_error::none;
}

dos_error no_replace_rename::rename(int folder, const std::string& from, const std::string& to,
                                    const file_id& expected) {
    bool refused = false;
    rename_step step = step_of(expected.device);
    if (step == rename_step::no_replace_flag) {
        const dos_error error = by_flag(folder, from, to, refused);
        if (!refused) return error;
        take(expected.device, step = rename_step::hard_link);
    }
    if (step == rename_step::hard_link) {
        const dos_error error = by_link(folder, from, to, expected, refused);
        if (!refused) return error;
        take(expected.device, rename_step::free_name_check);
    }
    return by_free_name(folder, from, to);
}

}  // namespace korvat
