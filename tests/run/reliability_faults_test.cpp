// Faults that the kernel itself raises, and names that something else takes
// while a conversion runs. Each checks the files byte for byte afterwards
// and what the screen told the user.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/run/program_texts.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_file_system.h"

namespace korvat::tests {
namespace {

const sample_program small = update_program(200);

void convert_orders_once(converter_run& one) { type_one_conversion_ending_a_report(one.keys, "ORDERS", "u"); }

// The report's rows: the failure at 12, where the texts are at 14 and 15.
void expect_report(const screen& shown, const std::vector<std::string>& lines) {
    const int rows[] = {12, 14, 15};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(text_at(shown, rows[i], 22), i < lines.size() ? lines[i] : "") << dump(shown);
    EXPECT_EQ(text_at(shown, 16, 22), "Hit any key to continue.") << dump(shown);
}

// Program files the kernel will not let us read: the name question comes
// again without a report, and nothing is created or changed.
TEST(reliability_faults, program_file_that_cannot_be_read_is_asked_for_again) {
    struct unreadable {
        const char* what;
        void (*make)(const std::filesystem::path&);
        const char* report;  // row 13 from column 25
    };
    const std::vector<unreadable> cases = {
        {"a directory",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directory(p);
             std::filesystem::create_directory(p / "inside");
         },
         ""},
        {"a named pipe without a writer", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         ""},
        // A link to nothing names a missing file, and is reported as one.
        {"a dangling symbolic link",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("nowhere", p); },
         "Program file ORDERS does not exist"},
    };
    for (const unreadable& c : cases) {
        SCOPED_TRACE(c.what);
        converter_run one;
        c.make(one.dir / "ORDERS.PRG");
        const std::string before = one.dir.listing();
        one.keys.type_line("ORDERS");
        // Waiting at the name question again, or for the key that ends the report.
        EXPECT_TRUE(one.waits_for_a_key());
        EXPECT_EQ(one.dir.listing(), before);
        EXPECT_EQ(text_at(one.display, 13, 25), c.report) << dump(one.display);
        if (*c.report == '\0') {
            EXPECT_TRUE(shows_at(one.display, 10, 12, "Please enter then name of your dBase program: ? "))
                << dump(one.display);
        }
    }
}

// Root reads a file whatever its permissions say, so a root test process
// gives the folder to another user and runs the conversion in a child
// that takes that user's rights.
TEST(reliability_faults, program_file_without_read_permission_is_asked_for_again) {
    constexpr uid_t nobody = 65534;
    converter_run one;
    one.dir.write_file("ORDERS.PRG", small.original);
    ASSERT_EQ(chmod((one.dir / "ORDERS.PRG").c_str(), 0200), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(one.dir.path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(lchown((one.dir / "ORDERS.PRG").c_str(), nobody, nobody), 0);
    }
    one.keys.type_line("ORDERS");
    EXPECT_EQ(run_in_child([&]() -> std::string {
                  if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) return "cannot give up root\n";
                  if (!one.waits_for_a_key()) return "the run ended instead of asking for the name again\n";
                  if (!text_at(one.display, 13).empty() ||
                      !shows_at(one.display, 10, 12, "Please enter then name of your dBase program: ? "))
                      return "not the name question alone:\n" + dump(one.display);
                  return "";
              }),
              "");
    EXPECT_EQ(one.dir.listing(), "ORDERS.PRG\n");
    EXPECT_EQ(one.file("ORDERS.PRG"), small.original);
}

// A directory where the converter wants to create a file: it is neither
// deleted nor entered, and the original stays where it is.
TEST(reliability_faults, directory_in_place_of_a_file_to_create) {
    struct taken {
        const char* name;
        std::vector<std::string> report;
        std::string work;  // the work file afterwards
    };
    const std::vector<taken> cases = {
        {"ORDERS.$$$", {"Conversion of ORDERS.PRG failed: Path/File access error", "ORDERS.PRG is unchanged."}, ""},
        {"ORDERS.BAK",
         {"Conversion of ORDERS.PRG failed: File already exists", "ORDERS.PRG is unchanged.",
          "The converted text is in ORDERS.$$$."},
         small.converted},
    };
    for (const taken& c : cases) {
        SCOPED_TRACE(c.name);
        converter_run one;
        one.dir.write_file("ORDERS.PRG", small.original);
        std::filesystem::create_directory(one.dir / c.name);
        one.dir.write_file(std::string(c.name) + "/KEEP.TXT", "keep me");
        convert_orders_once(one);

        EXPECT_EQ(one.run(), 0);

        expect_report(one.at_key(one.key_after_type_key()), c.report);
        EXPECT_EQ(one.file("ORDERS.PRG"), small.original);
        EXPECT_EQ(one.file(std::string(c.name) + "/KEEP.TXT"), "keep me");
        if (!c.work.empty()) {
            EXPECT_EQ(one.file("ORDERS.$$$"), c.work);
        }
        EXPECT_EQ(one.dir.listing(),
                  c.work.empty() ? "ORDERS.$$$\nORDERS.PRG\n" : "ORDERS.$$$\nORDERS.BAK\nORDERS.PRG\n");
    }
}

TEST(reliability_faults, file_appearing_under_a_new_name_is_never_replaced) {
    // A file made under a rename's new name just before the rename, as
    // another program might between the deletion of the stale files and
    // the commit.
    struct intrusion {
        std::size_t before_rename;
        const char* intruder;  // spelt as the other program spells it
        std::vector<std::string> report;
        std::string program_file;  // ORDERS.PRG afterwards
    };
    const std::string intruder_text = "another program's text\r\n";
    const std::vector<intrusion> cases = {
        {1,
         "ORDERS.BAK",
         {"Conversion of ORDERS.PRG failed: File already exists", "ORDERS.PRG is unchanged.",
          "The converted text is in ORDERS.$$$."},
         small.original},
        {1,
         "orders.bak",
         {"Conversion of ORDERS.PRG failed: File already exists", "ORDERS.PRG is unchanged.",
          "The converted text is in ORDERS.$$$."},
         small.original},
        {2,
         "Orders.Prg",
         {"Conversion of ORDERS.PRG failed: File already exists", "The original text is in ORDERS.BAK.",
          "The converted text is in ORDERS.$$$."},
         std::string(missing)},
    };
    for (const intrusion& c : cases) {
        SCOPED_TRACE(std::string(c.intruder) + " before rename " + std::to_string(c.before_rename));
        converter_run one;
        one.dir.write_file("ORDERS.PRG", small.original);
        auto files = fake_file_system::passing_to(one.disk);
        files.before_call(c.before_rename, file_call::rename, [&, intruder = one.dir / c.intruder] {
            std::ofstream(intruder, std::ios::binary) << intruder_text;
        });
        convert_orders_once(one);

        EXPECT_EQ(one.run(files), 0);

        expect_report(one.at_key(one.key_after_type_key()), c.report);
        EXPECT_EQ(one.file(c.intruder), intruder_text);
        EXPECT_EQ(one.file("ORDERS.$$$"), small.converted);
        EXPECT_EQ(one.file("ORDERS.PRG"), c.program_file);
        if (c.before_rename == 2) {
            EXPECT_EQ(one.file("ORDERS.BAK"), small.original);
        }
    }
}

// The kernel refuses to let the work file grow past a file-size limit, as
// on a full disk. The run goes in a child process so the limit and the
// ignored SIGXFSZ stay there; the child sends the report's rows back.
TEST(reliability_faults, file_size_limit_fails_the_write_and_keeps_the_original) {
    converter_run one;
    const sample_program large = update_program(std::size_t{3} << 20);
    one.dir.write_file("ORDERS.PRG", large.original);
    convert_orders_once(one);
    const std::string problems = run_in_child([&one] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = 1 << 20, .rlim_max = 1 << 20};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no file-size limit\n");
        try {
            if (one.run() != 0) return std::string("the run did not end with status 0\n");
        } catch (...) {
            return std::string("the run threw\n");
        }
        if (one.keys.snapshots().size() <= one.key_after_type_key()) return std::string("no report was shown\n");
        const screen& shown = one.at_key(one.key_after_type_key());
        std::string rows;
        for (int row : {12, 14, 15, 16}) rows += text_at(shown, row, 22) + "\n";
        const std::string expected =
            "Conversion of ORDERS.PRG failed: Disk full\n"
            "ORDERS.PRG is unchanged.\n"
            "\n"
            "Hit any key to continue.\n";
        return rows == expected ? std::string() : "the report read:\n" + rows;
    });
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(same_text(one.file("ORDERS.PRG"), large.original));
    EXPECT_EQ(one.dir.listing(), "ORDERS.PRG\n");  // the incomplete work file is gone
}

}  // namespace
}  // namespace korvat::tests
