/*
 * Leaves -1 behind on each handover, so that one owner closes the descriptor.
 */
#include "files/unique_fd.h"

#include <unistd.h>

namespace korvat {

unique_fd& unique_fd::operator=(unique_fd&& other) noexcept {
    // Self-assignment would otherwise close the descriptor being kept.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

unique_fd::~unique_fd() {
    if (fd_ >= 0) ::close(fd_);
}

int unique_fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

}  // namespace korvat
