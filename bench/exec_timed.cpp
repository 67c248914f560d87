// exec_timed: the last step of bench/pty-run's child before the program it
// times. A small process reads the clock and execs the program, so the
// exec that is timed costs what the program's own start costs, and not
// the tearing down of the launcher's copied Python process.
//
//   exec_timed FD CORE COMMAND...
//
// Pins itself to CORE (-1: left as it is), writes CLOCK_MONOTONIC in
// seconds to FD, closes FD and execs COMMAND, searched in PATH.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: exec_timed FD CORE COMMAND...\n", stderr);
        return 2;
    }
    const int fd = std::atoi(argv[1]);
    const int core = std::atoi(argv[2]);
    if (core >= 0) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(core, &cores);
        if (sched_setaffinity(0, sizeof cores, &cores) != 0) {
            std::perror("exec_timed: sched_setaffinity");
            return 127;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string stamp = std::to_string(now.tv_sec) + "." + std::to_string(1000000000L + now.tv_nsec).substr(1);
    if (write(fd, stamp.data(), stamp.size()) != static_cast<ssize_t>(stamp.size())) return 127;
    close(fd);
    execvp(argv[3], argv + 3);
    std::fprintf(stderr, "exec_timed: %s: %s\n", argv[3], std::strerror(errno));
    return 127;
}
