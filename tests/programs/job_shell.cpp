// A small program of the test suite: runs a command as a job of its own, as
// a job-control shell does, so that the job can be stopped and continued
// like one started from an interactive shell (a process group that is not
// orphaned, with the default actions of SIGTSTP, SIGTTIN and SIGTTOU).
//
//   job_shell [--background] command [arguments]
//
// The job starts in the foreground of the terminal, or with --background in
// the background; SIGUSR1 to job_shell then does what `fg` does. Meanwhile
// the terminal is in the mode of a shell's line editor (no echo, no line
// discipline), and `fg` puts back the settings from before, as bash does. job_shell
// waits for the job's end, not for its stops, and ends with its status as a
// shell reports it (128 + n for signal n).

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

volatile sig_atomic_t bring_to_foreground = 0;

extern "C" void on_fg(int) { bring_to_foreground = 1; }

[[noreturn]] void run_job(char** command, bool background) {
    setpgid(0, 0);
    if (!background) tcsetpgrp(STDIN_FILENO, getpgrp());
    for (int number : {SIGTSTP, SIGTTIN, SIGTTOU, SIGUSR1}) signal(number, SIG_DFL);
    execvp(command[0], command);
    _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
    bool background = argc > 1 && std::strcmp(argv[1], "--background") == 0;
    char** command = argv + 1 + (background ? 1 : 0);
    if (*command == nullptr) return 2;
    signal(SIGTTOU, SIG_IGN);  // to hand the terminal over and take it back
    struct sigaction fg {};
    fg.sa_handler = on_fg;
    sigemptyset(&fg.sa_mask);
    sigaction(SIGUSR1, &fg, nullptr);

    pid_t job = fork();
    if (job < 0) return 126;
    if (job == 0) run_job(command, background);
    setpgid(job, job);
    termios shell_settings{};
    tcgetattr(STDIN_FILENO, &shell_settings);
    if (background) {
        termios editing = shell_settings;
        editing.c_lflag &= ~tcflag_t(ICANON | ECHO);
        tcsetattr(STDIN_FILENO, TCSADRAIN, &editing);
    } else {
        tcsetpgrp(STDIN_FILENO, job);
    }

    int status = 0;
    while (waitpid(job, &status, 0) < 0) {
        if (errno != EINTR) return 126;
        if (bring_to_foreground) {
            bring_to_foreground = 0;
            tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_settings);
            tcsetpgrp(STDIN_FILENO, job);
            killpg(job, SIGCONT);
        }
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
