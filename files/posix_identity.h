#pragma once
// A directory entry's identity as the kernel tells it.

#include <sys/stat.h>

#include "files/file_system.h"

namespace korvat {

inline file_id identity_of(const struct stat& status) {
    return {.device = static_cast<std::uint64_t>(status.st_dev), .inode = static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace korvat
