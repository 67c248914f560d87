// Whole conversions on file systems that lack some of the means of ext4:
// no RENAME_NOREPLACE, no hard links, a link with an identity of its own, a
// lookup that folds letter case, open files that cannot be moved, locks
// that stay on one mount, a lookup that fails with an I/O error. Each case
// checks every file of the folder byte for byte and the report's lines.

#include <fcntl.h>
#include <sys/file.h>

#include <functional>
#include <utility>
#include <vector>

#include "files/unique_fd.h"
#include "tests/run/program_texts.h"
#include "tests/support/capability_calls.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/folder_state.h"

namespace korvat::tests {
namespace {

const std::string original = crlf({"PROCEDURE ORDERS", "   do chk_fils", "use orders index orders.ndx"});
const std::string converted = crlf({"PROCEDURE ORDERS00", "   do ORDERS4", "use orders index orders.ntx"});
const folder_state committed = {{"ORDERS.BAK", original}, {"ORDERS.PRG", converted}};
const folder_state unchanged_with_work_file = {{"ORDERS.PRG", original}, {"ORDERS.$$$", converted}};

// As the file systems tried answer: FAT and exFAT through FUSE, an SMB
// share, sshfs, and most other FUSE drivers (bindfs, ntfs-3g).
constexpr file_system_capabilities fuse_without_flag{.no_replace_flag = false};
constexpr file_system_capabilities fat{.no_replace_flag = false, .hard_links = false, .folds_case = true};
constexpr file_system_capabilities sshfs{.no_replace_flag = false, .link_keeps_identity = false};
constexpr file_system_capabilities folding{.folds_case = true};
constexpr file_system_capabilities smb{
    .no_replace_flag = false, .hard_links = false, .folds_case = true, .open_files_movable = false};

const std::vector<std::pair<int, std::string>> io_error_report = {
    {12, "Conversion of ORDERS.PRG failed: Path/File access error"},
    {14, "ORDERS.PRG is unchanged."},
    {15, "The converted text is in ORDERS.$$$."}};

struct held_open {
    unique_fd file;
};

struct capability_case {
    const char* what;
    file_system_capabilities can;
    folder_state after;
    // The report's lines by row, from column 22; none when it committed.
    std::vector<std::pair<int, std::string>> report = {};
    const char* stored = "ORDERS.PRG";
    const char* typed = "ORDERS";
    // What else happens during the run, through the fake over the files.
    std::function<void(fake_file_system&, capability_calls&, held_open&)> meanwhile = {};
};

const std::vector<capability_case> cases = {
    {"RENAME_NOREPLACE refused, hard links kept", fuse_without_flag, committed},
    {"no hard links and a folded lookup, as FAT and exFAT", fat, committed},
    {"a link numbered as a new file, as sshfs", sshfs, committed},
    {"a folded lookup finding a file stored in lower case", folding, committed, {}, "orders.prg"},
    // The stem is the name as typed, so the new names are in lower case.
    {"a folded lookup and a name typed in lower case",
     folding,
     {{"ORDERS.BAK", original},
      {"ORDERS.PRG", crlf({"PROCEDURE ORDERS", "   do orders4", "use orders index orders.ntx"})}},
     {},
     "orders.prg",
     "orders"},
    {"FAT with a file stored in lower case", fat, committed, {}, "orders.prg"},
    {"open files kept in place, as an SMB share", smb, committed},
    {"an SMB share and a full disk: the open work file is still deleted",
     smb,
     {{"ORDERS.PRG", original}},
     {{12, "Conversion of ORDERS.PRG failed: Disk full"}, {14, "ORDERS.PRG is unchanged."}},
     "ORDERS.PRG",
     "ORDERS",
     [](fake_file_system& files, capability_calls&, held_open&) {
         files.fail_call(1, dos_error::disk_full, file_call::write);
     }},
    {"an SMB share where another program holds the program file open",
     smb,
     unchanged_with_work_file,
     {{12, "Conversion of ORDERS.PRG failed: File already open"},
      {13, "Another program has ORDERS.PRG open."},
      {14, "ORDERS.PRG is unchanged."},
      {15, "The converted text is in ORDERS.$$$."}},
     "ORDERS.PRG",
     "ORDERS",
     [](fake_file_system& files, capability_calls&, held_open& held) {
         files.before_call(1, file_call::rename, [&held] { held.file = unique_fd(::open("ORDERS.PRG", O_RDONLY)); });
     }},
    {"an I/O error from the lookup of the name in an identity check",
     {},
     unchanged_with_work_file,
     io_error_report,
     "ORDERS.PRG",
     "ORDERS",
     [](fake_file_system& files, capability_calls& calls, held_open&) {
         files.before_call(1, file_call::check_file, [&calls] { calls.lookups_to_failure = 1; });
     }},
    {"an I/O error from the lookup of the entry's identity",
     {},
     unchanged_with_work_file,
     io_error_report,
     "ORDERS.PRG",
     "ORDERS",
     [](fake_file_system& files, capability_calls& calls, held_open&) {
         files.before_call(1, file_call::check_file, [&calls] { calls.lookups_to_failure = 2; });
     }},
};

void expect_report(const screen& shown, const capability_case& c) {
    if (c.report.empty()) {
        EXPECT_EQ(text_at(shown, 12, 10), "Are there any more PRG files to convert (Y/N)?: ?") << dump(shown);
        return;
    }
    for (const auto& [row, text] : c.report) EXPECT_EQ(text_at(shown, row, 22), text) << dump(shown);
}

TEST(file_system_capabilities, every_file_system_gets_the_backup_and_the_converted_text) {
    for (const capability_case& c : cases) {
        SCOPED_TRACE(c.what);
        converter_run one;
        one.dir.write_file(c.stored, original);
        capability_calls calls(c.can);
        posix_file_system disk(calls);
        auto files = fake_file_system::passing_to(disk);
        held_open held;
        if (c.meanwhile) c.meanwhile(files, calls, held);
        type_one_conversion_ending_a_report(one.keys, c.typed, "u");

        EXPECT_EQ(one.run(files), 0);

        EXPECT_EQ(state_of(one.dir.path()), c.after);
        expect_report(one.at_key(std::string_view(c.typed).size() + 2), c);
    }
}

// A second run reaches the folder through another mount while the first
// stands just before its commit: the first run's locks are what the second
// can see of it.
struct second_mount_case {
    const char* what;
    file_system_capabilities second;
    folder_state after;
    std::vector<std::pair<int, std::string>> first_report;
    bool second_asked_again;    // the second run waits at the name question, or at a report
    const char* second_row_12;  // from column 10, on the second run's screen then
};

const std::vector<second_mount_case> second_mounts = {
    {"a lock the server keeps, beside a flock local to each mount", {.flock_reaches = false}, committed, {}, true, ""},
    // Nothing tells the runs apart: the second converts, and the first
    // finds its files changed and says so truthfully.
    {"no lock that reaches the other mount",
     {.flock_reaches = false, .ofd_lock_reaches = false},
     committed,
     {{12, "Conversion of ORDERS.PRG failed: File changed"},
      {13, "Another program replaced or removed ORDERS.PRG."},
      {14, "The original text is in ORDERS.BAK."}},
     false,
     "Conversion of Genifer programs to Clipper format is complete."},
};

TEST(file_system_capabilities, two_runs_through_two_mounts_meet_only_where_no_lock_reaches) {
    for (const second_mount_case& c : second_mounts) {
        SCOPED_TRACE(c.what);
        converter_run first;
        first.dir.write_file("ORDERS.PRG", original);
        auto files = fake_file_system::passing_to(first.disk);
        bool asked_again = false;
        std::string second_row_12;
        files.before_call(1, file_call::check_file, [&] {
            converter_run second;
            capability_calls calls(c.second);
            posix_file_system other_mount(calls);
            working_directory there(first.dir.path());
            type_one_conversion(second.keys, "ORDERS", "u");
            asked_again = second.waits_for_a_key(other_mount);
            second_row_12 = text_at(second.display, 12, 10);
        });
        type_one_conversion_ending_a_report(first.keys, "ORDERS", "u");

        EXPECT_EQ(first.run(files), 0);

        EXPECT_EQ(state_of(first.dir.path()), c.after);
        EXPECT_EQ(asked_again, c.second_asked_again);
        EXPECT_EQ(second_row_12, c.second_row_12);
        const screen& shown = first.at_key(first.key_after_type_key());
        if (c.first_report.empty()) {
            EXPECT_EQ(text_at(shown, 12, 10), "Are there any more PRG files to convert (Y/N)?: ?") << dump(shown);
        }
        for (const auto& [row, text] : c.first_report) EXPECT_EQ(text_at(shown, row, 22), text) << dump(shown);
    }
}

// A work file that another run holds is that run's, not a stale one: it
// stays, with the backup beside it, and nothing is converted.
TEST(file_system_capabilities, a_work_file_another_run_holds_is_not_deleted_as_stale) {
    converter_run one;
    one.dir.write_file("ORDERS.PRG", original);
    one.dir.write_file("ORDERS.$$$", "another run's work\r\n");
    one.dir.write_file("ORDERS.BAK", "another run's backup\r\n");
    const unique_fd other_run(::open((one.dir / "ORDERS.$$$").c_str(), O_WRONLY));
    ASSERT_EQ(::flock(other_run.get(), LOCK_EX), 0);
    type_one_conversion_ending_a_report(one.keys, "ORDERS", "u");

    EXPECT_EQ(one.run(), 0);

    EXPECT_EQ(state_of(one.dir.path()), (folder_state{{"ORDERS.PRG", original},
                                                      {"ORDERS.$$$", "another run's work\r\n"},
                                                      {"ORDERS.BAK", "another run's backup\r\n"}}));
    const screen& shown = one.at_key(one.key_after_type_key());
    EXPECT_EQ(text_at(shown, 12, 22), "Conversion of ORDERS.PRG failed: File already open") << dump(shown);
    EXPECT_EQ(text_at(shown, 13, 22), "Another run of the program holds ORDERS.$$$.") << dump(shown);
    EXPECT_EQ(text_at(shown, 14, 22), "ORDERS.PRG is unchanged.") << dump(shown);
}

}  // namespace
}  // namespace korvat::tests
