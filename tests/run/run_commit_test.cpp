// Conversions whose commit cannot go through: nothing is lost, and the
// screen says where each text is.

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/run_fixture.h"

namespace korvat::tests {
namespace {

// Converts ORDERS.PRG as an Update program and checks what the commit leaves on disk and on
// screen. Three tests put a read-only file in the commit's or the work file's way; the last lets
// it go through. The whole key script is queued before run(), and the screens are read afterwards
// from the snapshots taken at each key. These two texts are the bytes to expect before and after:
// the procedure name gains 00, and addrec becomes the stem with a 1.
const std::string original = crlf({"PROCEDURE ORDERS", "   do addrec"});
const std::string converted = crlf({"PROCEDURE ORDERS00", "   do ORDERS1"});

TEST_F(run_test, read_only_stale_backup_keeps_the_original_in_place) {
    dir.write_file("ORDERS.PRG", original);
    dir.write_file("ORDERS.BAK", "older backup\r\n");
    // POSIX lets a read-only file be deleted or renamed over when its folder is writable. The old
    // backup therefore survives only if the converter itself respects the mode.
    ASSERT_EQ(chmod((dir / "ORDERS.BAK").c_str(), 0444), 0);
    keys.type_line("ORDERS");
    keys.type("u");
    keys.type("x");  // ends the failure report
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    std::size_t shown = first_key_showing(16, 22, "Hit any key to continue.");
    // This snapshot belongs to the key x, so the one after it shows the more-files question.
    const screen& report = at_key(shown);
    EXPECT_EQ(text_at(report, 12, 22), "Conversion of ORDERS.PRG failed: File already exists") << dump(report);
    EXPECT_EQ(text_at(report, 14, 22), "ORDERS.PRG is unchanged.");
    EXPECT_EQ(text_at(report, 15, 22), "The converted text is in ORDERS.$$$.");
    // Nothing of the report stays beside the next question, past column 70 either.
    const screen& next = at_key(shown + 1);
    EXPECT_EQ(text_at(next, 12), "         Are there any more PRG files to convert (Y/N)?: ?") << dump(next);
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), original);
    // The work file was complete before the commit failed, so it is kept and row 15 of the report
    // names it.
    EXPECT_EQ(dir.read_file("ORDERS.$$$"), converted);
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), "older backup\r\n");
}

// The folder makes the first line of the report reach column 80.
TEST_F(run_test, report_of_a_name_with_its_folder_is_taken_off_to_the_row_end) {
    std::filesystem::create_directory(dir / "branch");
    dir.write_file("branch/ORDERS.PRG", original);
    dir.write_file("branch/ORDERS.BAK", "older backup\r\n");
    ASSERT_EQ(chmod((dir / "branch/ORDERS.BAK").c_str(), 0444), 0);
    keys.type_line("branch/ORDERS");
    keys.type("u");
    keys.type("x");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    std::size_t shown = first_key_showing(16, 22, "Hit any key to continue.");
    const std::string first_line = "Conversion of BRANCH/ORDERS.PRG failed: File already exists";
    ASSERT_EQ(text_at(at_key(shown), 12, 22), first_line) << dump(at_key(shown));
    // The line starts at column 22, so 21 columns come before its 59 characters. A shorter folder
    // name would leave the end of the row untested.
    ASSERT_EQ(21 + first_line.size(), 80u);
    const screen& next = at_key(shown + 1);
    EXPECT_EQ(text_at(next, 12), "         Are there any more PRG files to convert (Y/N)?: ?") << dump(next);
    for (int row : {14, 15, 16}) EXPECT_EQ(text_at(next, row), "") << dump(next);
}

TEST_F(run_test, read_only_stale_work_file_fails_the_conversion_and_keeps_it) {
    dir.write_file("ORDERS.PRG", original);
    dir.write_file("ORDERS.$$$", "left over\r\n");
    ASSERT_EQ(chmod((dir / "ORDERS.$$$").c_str(), 0444), 0);
    keys.type_line("ORDERS");
    keys.type("u");
    keys.type("x");
    keys.type_line("n");

    EXPECT_EQ(run(), 0);

    const screen& report = at_key(first_key_showing(16, 22, "Hit any key to continue."));
    EXPECT_EQ(text_at(report, 12, 22), "Conversion of ORDERS.PRG failed: Path/File access error") << dump(report);
    EXPECT_EQ(text_at(report, 14, 22), "ORDERS.PRG is unchanged.");
    // No converted text exists at this point, so the row that would name it stays empty.
    EXPECT_EQ(text_at(report, 15), "");
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), original);
    EXPECT_EQ(dir.read_file("ORDERS.$$$"), "left over\r\n");  // not ours to delete
    EXPECT_EQ(dir.listing(), "ORDERS.$$$\nORDERS.PRG\n");
}

// With nothing in the way, the original moves to ORDERS.BAK first and ORDERS.$$$ then takes the
// name ORDERS.PRG.
TEST_F(run_test, normal_commit_shows_completion_and_leaves_no_work_file) {
    dir.write_file("ORDERS.PRG", original);
    type_one_conversion(keys, "ORDERS", "u");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
    EXPECT_EQ(dir.read_file("ORDERS.PRG"), converted);
    EXPECT_EQ(dir.read_file("ORDERS.BAK"), original);
}

}  // namespace
}  // namespace korvat::tests
