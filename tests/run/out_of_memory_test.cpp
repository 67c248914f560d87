// A program whose one line does not fit into the memory the process may
// have: the conversion fails like any other, nothing is committed, and the
// run goes on. The limit is set in a child process, so the test process
// keeps its own.

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "tests/run/program_texts.h"
#include "tests/support/child_process.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVAT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVAT_UNDER_ASAN 1
#endif
#endif

namespace korvat::tests {
namespace {

// Far more than the limit leaves free, far less than CI can hold on disk.
constexpr std::size_t line_bytes = std::size_t{64} << 20;
constexpr std::size_t free_bytes = std::size_t{40} << 20;

// What the process has mapped now.
std::size_t mapped_bytes() {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string convert_under_limit(converter_run& one) {
    const rlimit limit{.rlim_cur = mapped_bytes() + free_bytes, .rlim_max = RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return "no limit\n";
    // A key the script does not have fails the run, the screen shown.
    if (one.run() != 0) return "exit status not 0:\n" + dump(one.display);
    const std::size_t report_key = one.key_after_type_key();
    const screen& report = one.at_key(report_key);
    std::string wrong;
    if (text_at(report, 12, 22) != "Conversion of BIG.PRG failed: Out of memory") wrong += dump(report);
    if (text_at(report, 14, 22) != "BIG.PRG is unchanged.") wrong += "row 14: " + text_at(report, 14, 22) + "\n";
    if (text_at(report, 15, 22) != "") wrong += "row 15: " + text_at(report, 15, 22) + "\n";
    if (text_at(one.at_key(report_key + 1), 12, 10) != "Are there any more PRG files to convert (Y/N)?: ?")
        wrong += dump(one.at_key(report_key + 1));
    return wrong;
}

TEST(out_of_memory, a_line_too_long_for_the_memory_fails_the_conversion) {
#ifdef KORVAT_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer maps far more than any such limit allows";
#endif
    converter_run one;
    const std::string program = "PROCEDURE BIG\r\n" + std::string(line_bytes, 'x') + "\r\n";
    one.dir.write_file("BIG.PRG", program);
    type_one_conversion_ending_a_report(one.keys, "BIG", "u");

    EXPECT_EQ(run_in_child([&] { return convert_under_limit(one); }), "");

    EXPECT_EQ(one.dir.listing(), "BIG.PRG\n");
    EXPECT_TRUE(same_text(one.dir.read_file("BIG.PRG"), program));
}

}  // namespace
}  // namespace korvat::tests
