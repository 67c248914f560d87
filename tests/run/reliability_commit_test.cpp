// Every call the file layer makes during one conversion fails in turn. For
// each failure the original text must still be complete under the program
// file's name or as the backup, a work file that is left must hold the
// whole converted text, and the screen must tell the user exactly that.

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "files/dos_error.h"
#include "tests/run/program_texts.h"
#include "tests/support/fake_file_system.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

// Large enough for several reads and writes through the 1 MB buffers.
const sample_program program = update_program(std::size_t{2} << 20 | 12345);
const std::string stale_work = "stale work file\r\n";
const std::string stale_backup = "stale backup\r\n";

struct call_fault {
    file_call kind;
    dos_error error;  // what the kernel might say at this call
};

// What the kernel might say at each call of the seam; none for a call that
// cannot fail. The switch names every call, so a call added to the seam
// does not build until it has its fault here.
std::optional<dos_error> kernel_error(file_call call) {
    switch (call) {
        case file_call::open_folder: return dos_error::path_not_found;
        case file_call::close_folder:
        case file_call::folder_is_named: return std::nullopt;
        case file_call::open_for_reading:
        case file_call::read:
        case file_call::sync:
        case file_call::remove:
        case file_call::check_no_case_twin:
        case file_call::sync_directory: return dos_error::path_file_access_error;
        case file_call::open_for_writing: return dos_error::too_many_files;
        case file_call::write:
        case file_call::close: return dos_error::disk_full;
        case file_call::rename: return dos_error::illegal_function_call;
        case file_call::check_file: return dos_error::file_changed;
    }
    return std::nullopt;
}

const std::vector<call_fault> faults = [] {
    std::vector<call_fault> each;
    for (const file_call call : all_file_calls)
        if (const std::optional<dos_error> error = kernel_error(call)) each.push_back({call, *error});
    return each;
}();

// One conversion of ORDERS as an Update program, with stale files from an
// earlier run. The Enter after the type key ends a failure report; without
// a report it is an empty answer to the more-files question, asked again.
void prepare(converter_run& one, bool name_asked_twice) {
    one.dir.write_file("ORDERS.PRG", program.original);
    one.dir.write_file("ORDERS.$$$", stale_work);
    one.dir.write_file("ORDERS.BAK", stale_backup);
    if (name_asked_twice) one.keys.type_line("ORDERS");
    type_one_conversion_ending_a_report(one.keys, "ORDERS", "u");
}

std::size_t clean_calls(file_call kind) {
    converter_run one;
    auto files = fake_file_system::passing_to(one.disk);
    prepare(one, false);
    EXPECT_EQ(one.run(files), 0);
    EXPECT_EQ(one.dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_TRUE(same_text(one.file("ORDERS.PRG"), program.converted));
    return files.calls(kind);
}

// Only the steps of the program file's open (its folder, the test for a
// twin in another letter case, the file) bring the name question back; the
// next open goes through.
bool asks_name_again(const call_fault& fault, std::size_t n) {
    return (fault.kind == file_call::open_folder || fault.kind == file_call::check_no_case_twin ||
            fault.kind == file_call::open_for_reading) &&
           n == 1;
}

// Only two failures leave a conversion to commit: one that brings the name
// question back, and the close of the program file after the commit.
bool may_commit(const call_fault& fault, std::size_t n, std::size_t calls) {
    return asks_name_again(fault, n) || (fault.kind == file_call::close && n == calls);
}

// What the files say happened, and what the screen must say about it.
void check_outcome(const converter_run& one, const call_fault& fault, const screen& shown, bool commit_allowed) {
    const std::string prg = one.file("ORDERS.PRG"), bak = one.file("ORDERS.BAK"), work = one.file("ORDERS.$$$");
    ASSERT_TRUE(prg == program.original || bak == program.original) << "the original text is lost";
    // A stale file that could not be deleted is left as it was: the work
    // file is never opened over it.
    for (const std::string* left : {&prg, &bak, &work})
        EXPECT_TRUE(*left == std::string(missing) || *left == program.original || *left == program.converted ||
                    *left == stale_backup || (left == &work && *left == stale_work))
            << "a file holds an incomplete or unexpected text of " << left->size() << " bytes";
    if (commit_allowed) {
        EXPECT_TRUE(prg == program.converted && bak == program.original && work == missing);
        EXPECT_EQ(text_at(shown, 12, 10), "Are there any more PRG files to convert (Y/N)?: ?") << dump(shown);
        return;
    }
    // A stale backup that could not be deleted makes the first rename fail.
    const dos_error error = bak == stale_backup ? dos_error::file_already_exists : fault.error;
    EXPECT_EQ(text_at(shown, 12, 22), "Conversion of ORDERS.PRG failed: " + std::string(dos_error_name(error)))
        << dump(shown);
    std::vector<std::string> told;
    told.push_back(prg == program.original ? "ORDERS.PRG is unchanged." : "The original text is in ORDERS.BAK.");
    if (work == program.converted)
        told.push_back("The converted text is in ORDERS.$$$.");
    else if (prg == program.converted)
        told.push_back("The converted text is in ORDERS.PRG.");
    told.resize(2);
    for (std::size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(text_at(shown, 14 + static_cast<int>(i), 22), told[i]) << dump(shown);
    EXPECT_EQ(text_at(shown, 16, 22), "Hit any key to continue.");
}

TEST(reliability_commit, every_failing_call_keeps_the_original_and_says_what_happened) {
    for (const call_fault& fault : faults) {
        const std::size_t calls = clean_calls(fault.kind);
        for (std::size_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(std::string(file_call_name(fault.kind)) + " call " + std::to_string(n) + " of " +
                         std::to_string(calls));
            converter_run one;
            auto files = fake_file_system::passing_to(one.disk);
            files.fail_call(n, fault.error, fault.kind);
            // Only the open of the program file brings the name question back.
            const bool asked_twice = asks_name_again(fault, n);
            prepare(one, asked_twice);
            EXPECT_EQ(one.run(files), 0);
            EXPECT_TRUE(files.has_failed());
            // The key after the type key: the failure report, or the next question.
            check_outcome(one, fault, one.at_key(one.key_after_type_key()), may_commit(fault, n, calls));
        }
    }
}

// A write that fails leaves a sync to fail after it: the user is told of
// the write, which is what went wrong, not of what followed from it.
TEST(reliability_commit, the_first_failure_is_the_one_told) {
    converter_run one;
    auto files = fake_file_system::passing_to(one.disk);
    files.fail_call(1, dos_error::disk_full, file_call::write);
    files.fail_call(1, dos_error::path_file_access_error, file_call::sync);
    prepare(one, false);
    EXPECT_EQ(one.run(files), 0);
    EXPECT_TRUE(files.has_failed());
    check_outcome(one, {file_call::write, dos_error::disk_full}, one.at_key(8), false);
}

// A failed conversion and what becomes of its incomplete work file: it is
// deleted only while it is this conversion's own, and a report never names
// it as holding the converted text.
TEST(reliability_commit, an_incomplete_work_file_is_never_named_as_the_converted_text) {
    struct left_case {
        const char* what;
        void (*arrange)(fake_file_system& files, const fs::path& folder);
        std::string work_left;
        std::vector<std::string> report;  // from row 12, column 22
    };
    const std::vector<left_case> cases = {
        {"its deletion fails",
         [](fake_file_system& files, const fs::path&) {
             // The third removal: after the two stale files'.
             files.fail_call(3, dos_error::path_file_access_error, file_call::remove);
         },
         "",
         {"Conversion of ORDERS.PRG failed: Disk full", "The incomplete ORDERS.$$$ could not be deleted.",
          "ORDERS.PRG is unchanged."}},
        {"another file put under its name before the failing write",
         [](fake_file_system& files, const fs::path& folder) {
             files.before_call(1, file_call::write, [folder] {
                 fs::remove(folder / "ORDERS.$$$");
                 std::ofstream(folder / "ORDERS.$$$", std::ios::binary) << stale_work;
             });
         },
         stale_work,
         {"Conversion of ORDERS.PRG failed: Disk full", "Another program replaced or removed ORDERS.$$$.",
          "ORDERS.PRG is unchanged."}},
    };
    for (const left_case& c : cases) {
        SCOPED_TRACE(c.what);
        converter_run one;
        auto files = fake_file_system::passing_to(one.disk);
        files.fail_call(1, dos_error::disk_full, file_call::write);
        c.arrange(files, one.dir.path());
        prepare(one, false);
        EXPECT_EQ(one.run(files), 0);
        EXPECT_TRUE(files.has_failed());
        EXPECT_TRUE(one.file("ORDERS.PRG") == program.original);
        // Either way a file stays under the work file's name.
        const std::string work = one.file("ORDERS.$$$");
        EXPECT_NE(work, missing);
        if (!c.work_left.empty()) {
            EXPECT_EQ(work, c.work_left);
        }
        const screen& shown = one.at_key(one.key_after_type_key());
        for (std::size_t i = 0; i < c.report.size(); ++i)
            EXPECT_EQ(text_at(shown, 12 + static_cast<int>(i), 22), c.report[i]) << dump(shown);
        EXPECT_EQ(text_at(shown, 12 + static_cast<int>(c.report.size()), 22), "") << dump(shown);
    }
}

TEST(reliability_commit, clean_run_makes_every_kind_of_call) {
    // Guards the loop above: a call that can fail and is never made would
    // test nothing.
    for (const call_fault& fault : faults) {
        SCOPED_TRACE(std::string(file_call_name(fault.kind)));
        EXPECT_GE(clean_calls(fault.kind), 1u);
    }
    EXPECT_EQ(clean_calls(file_call::close_folder), 1u);
    EXPECT_GE(clean_calls(file_call::read), 3u);
    EXPECT_GE(clean_calls(file_call::write), 3u);
}

}  // namespace
}  // namespace korvat::tests
