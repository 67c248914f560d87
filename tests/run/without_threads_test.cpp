// Where no thread can be started (a limit on processes, a sandbox), a long
// program still converts, on the one thread the program has, to the same
// text. The conversion runs in a child process whose system call filter
// refuses every new thread.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <thread>

#include "tests/run/run_test_fixture.h"

namespace korvat::testing {
namespace {

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
constexpr bool can_refuse_threads = true;

// clone3 is refused as unknown, so the C library falls back to clone,
// which fails for a thread as if no more processes were allowed.
bool refuse_threads() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
#else
constexpr bool can_refuse_threads = false;
bool refuse_threads() { return false; }
#endif

bool thread_starts() {
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Longer than the interval of the background flush, which then has no thread either.
std::string long_program() {
    static const char* const texts[] = {"   store m_count to m_total", "procedure getfld", "      do getfld",
                                        "use orders index orders.ndx", "   set filter to &filt_str", ""};
    std::string program;
    for (std::size_t line = 0; program.size() < (std::size_t{20} << 20); ++line)
        (program += texts[line * 7 % std::size(texts)]) += "\r\n";
    return program;
}

TEST_F(run_test, a_long_program_converts_the_same_where_no_thread_can_be_started) {
    if (!can_refuse_threads) GTEST_SKIP() << "the thread filter is written for x86-64, without ThreadSanitizer";
    const std::string program = long_program();
    dir.write_file("ORDERS.PRG", program);
    keys.type_line("ORDERS");
    keys.type("U");
    keys.type_line("n");
    ASSERT_EQ(run(), 0);
    const std::string with_threads = dir.read_file("ORDERS.PRG");
    std::filesystem::remove(dir / "ORDERS.BAK");
    dir.write_file("ORDERS.PRG", program);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child ends here whatever happens, never in the test runner.
        try {
            if (!refuse_threads()) _exit(2);
            if (thread_starts()) _exit(3);
            keys.type_line("ORDERS");
            keys.type("U");
            keys.type_line("n");
            const int status = run_conversions(con, files, korvat_profile, fixed_time);
            _exit(status != 0 ? 4 : dir.read_file("ORDERS.PRG") == with_threads ? 0 : 5);
        } catch (...) {
            _exit(6);
        }
    }
    int status = 0;
    pid_t ended = 0;
    for (int tenths = 0; tenths < 600 && ended == 0; ++tenths) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) usleep(100'000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the conversion without threads did not end within a minute";
    }
    ASSERT_EQ(ended, child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    if (code == 2) GTEST_SKIP() << "this kernel does not take a system call filter";
    EXPECT_NE(code, 3) << "the filter let a thread start";
    EXPECT_NE(code, 4) << "the conversion failed without threads";
    EXPECT_NE(code, 6) << "the conversion threw without threads";
    EXPECT_EQ(code, 0) << "the text converted without threads differs";
}

}  // namespace
}  // namespace korvat::testing
