#include "console/terminal_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

namespace korvat {
namespace {

// The scheduler's state of a thread of this process: 'R' running, 'S'
// asleep (in poll(2), for the writer below).
char thread_state(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t after_name = line.rfind(')');
    return after_name == std::string::npos || after_name + 2 >= line.size() ? '?' : line[after_name + 2];
}

std::string read_to_end(int fd) {
    std::string bytes;
    std::array<char, 4096> chunk{};
    ssize_t count = 0;
    while ((count = read(fd, chunk.data(), chunk.size())) != 0) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return bytes;
}

// A terminal left non-blocking and not reading at first: the frame waits
// for it and arrives whole behind what the terminal had not read yet.
TEST(write_all, waits_while_a_non_blocking_descriptor_is_full_and_drops_nothing) {
    std::array<int, 2> pipe_ends{};
    ASSERT_EQ(pipe(pipe_ends.data()), 0);
    const int reader = pipe_ends[0];
    const int writer = pipe_ends[1];
    ASSERT_EQ(fcntl(writer, F_SETFL, fcntl(writer, F_GETFL) | O_NONBLOCK), 0);
    std::string unread;
    const std::string chunk(4096, '.');
    for (ssize_t n = 0; (n = write(writer, chunk.data(), chunk.size())) > 0;) unread.append(chunk, 0, n);
    ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);

    std::string frame;
    for (int i = 0; frame.size() < 200000; ++i) frame += "\x1b[10;1H row " + std::to_string(i);
    std::atomic<pid_t> writer_thread{0};
    std::atomic<bool> done{false};
    std::thread write_frame([&] {
        writer_thread = static_cast<pid_t>(syscall(SYS_gettid));
        write_all(writer, frame);
        close(writer);
        done = true;
    });
    // The terminal starts reading only once the writer has met the full
    // descriptor: it has given up, or it sleeps until it can go on.
    while (!done && (writer_thread == 0 || thread_state(writer_thread) != 'S')) std::this_thread::yield();
    const std::string received = read_to_end(reader);
    write_frame.join();
    close(reader);

    ASSERT_EQ(received.size(), unread.size() + frame.size());
    EXPECT_TRUE(received.compare(unread.size(), std::string::npos, frame) == 0) << "the frame arrived out of order";
}

}  // namespace
}  // namespace korvat
