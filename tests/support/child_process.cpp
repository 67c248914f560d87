/*
 * Forks, runs the body in the child and carries its text back through a pipe. A pipe or fork that
 * fails gives a text too, so it reads as a fault found.
 */
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace korvat::tests {

std::string run_in_child(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(channel[0]);
        const std::string report = body();
        if (!report.empty() && ::write(channel[1], report.data(), report.size()) < 0) ::_exit(2);
        ::_exit(0);  // no destructors or atexit hooks of the parent's objects
    }
    ::close(channel[1]);
    // Read to the end before waitpid: a child with more text than the pipe holds would otherwise
    // block in write while the parent waits for it.
    std::string report;
    char part[4096];
    for (ssize_t got; (got = ::read(channel[0], part, sizeof part)) > 0;)
        report.append(part, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child did not end normally\n";
    return report;
}

}  // namespace korvat::tests
