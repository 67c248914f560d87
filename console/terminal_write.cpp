/*
 * Sends the bytes with repeated write(2) calls, and sleeps in poll(2) only after a write has found
 * the descriptor full.
 */
#include "console/terminal_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace korvat {

namespace {

// False when the descriptor has failed instead of becoming writable.
bool wait_until_writable(int fd) {
    for (;;) {
        pollfd out{fd, POLLOUT, 0};
        const int ready = poll(&out, 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        // On a hangup or error poll also returns more than 0, with POLLERR or POLLHUP set, so the
        // POLLOUT bit has to decide.
        return ready > 0 && (out.revents & POLLOUT) != 0;
    }
}

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

void write_all(int fd, std::string_view bytes) {
    // A signal handler may run this between a failed call and the interrupted code's look at
    // errno.
    const int saved_errno = errno;
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            // A write may take only part: 3000 of 8000 bytes leaves 5000 for the next turn.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && would_block(errno) && wait_until_writable(fd)) continue;
        // A write that returns 0 ends here too, so the loop cannot spin without progress.
        break;  // nothing more can reach the terminal
    }
    errno = saved_errno;
}

}  // namespace korvat
