/*
 * Runs posix_file_system on real temporary folders and checks both the errors returned and what
 * stands on disk afterwards. Many tests go by path through the fixture, which opens the folder of
 * a name, makes the call inside it with the last part of the name, and closes the folder again.
 * Names are mostly relative, so the working folder decides what they reach, and table tests nest a
 * fresh one over the fixture's for each row. Later tests hold folder handles and file identities
 * themselves and swap files between or inside calls, to see that a file the call did not mean
 * stays whole.
 */
#include "files/posix_file_system.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/dos_error.h"
#include "files/dos_names.h"
#include "tests/support/child_process.h"
#include "tests/support/dos_error_printer.h"
#include "tests/support/folder_state.h"
#include "tests/support/temp_dir.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;
using tests::folder_state;
using tests::run_in_child;
using tests::state_of;
using tests::temp_dir;
using tests::working_directory;

constexpr dos_error ok = dos_error::none;

// gtest builds a new fixture for each test, so a test starts in an empty working folder and leaves
// nothing behind in the folder of the next one. The helpers take DOS names relative to that
// folder, while make, make_read_only and the checks on dir use the spelling on disk.
class posix_files : public testing::Test {
protected:
    posix_files() : inside(dir.path()) {}

    // Each file holds its own path, so a read shows which one was found.
    void make(const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            // The parent has to exist before the file is written. For a plain name such as
            // "orders.prg" the parent is dir itself, and create_directories accepts a folder that
            // is already there.
            fs::create_directories((dir / path).parent_path());
            dir.write_file(path, path);
        }
    }

    // The calls by path, as a conversion makes them: the folder of the name
    // opened first, the call made inside it.
    template <typename Call>
    dos_error in_folder_of(std::string_view name, Call call) {
        // Opens the folder, runs call with the handle and the last part of the name, and closes
        // the handle whatever call returned. The handle is valid only while call runs, so call
        // must not keep it.
        folder_handle folder{};
        std::string part;
        // A folder that can't be opened ends the helper here, with nothing to close. The
        // path_not_found the tests expect for "NODIR\\X.PRG" comes from this step, and the call
        // itself is never made.
        if (const dos_error error = files.open_folder(name, folder, part); failed(error)) return error;
        const dos_error error = call(folder, part);
        files.close_folder(folder);
        return error;
    }
    dos_error open_for_reading(std::string_view name, file_handle& handle, std::string& disk_name) {
        return in_folder_of(name, [&](folder_handle folder, const std::string& part) {
            file_id id;
            return files.open_for_reading(folder, part, handle, disk_name, id);
        });
    }
    dos_error open_for_writing(std::string_view name, file_handle& handle) {
        return in_folder_of(name, [&](folder_handle folder, const std::string& part) {
            file_id id;
            return files.open_for_writing(folder, part, handle, id);
        });
    }
    dos_error remove(std::string_view name) {
        return in_folder_of(name, [&](folder_handle folder, const std::string& part) {
            // With nullopt in place of an identity, the call takes the file it finds under the
            // name. Tests that must pin one particular file call files.remove themselves with a
            // file_id.
            return files.remove(folder, part, std::nullopt);
        });
    }
    // Renames whatever stands under from, in the folder of from.
    dos_error rename(std::string_view from, std::string_view to) {
        return in_folder_of(from, [&](folder_handle folder, const std::string& part) {
            // The identity is taken after the folder is open and just before the rename. id_of
            // looks in the working folder and not in the opened one, so from must be a plain name:
            // "SUB\\X.PRG" would match no entry and pass an empty identity.
            return files.rename(folder, part, to, id_of(from));
        });
    }
    dos_error check_no_case_twin(std::string_view name) {
        return in_folder_of(name, [&](folder_handle folder, const std::string& part) {
            return files.check_no_case_twin(folder, part);
        });
    }
    // Only the folder part of name counts: the last part is dropped and need not exist. "SUB\\X"
    // syncs SUB, and "ORDERS.PRG" syncs the working folder.
    dos_error sync_directory(std::string_view name) {
        return in_folder_of(name,
                            [&](folder_handle folder, const std::string&) { return files.sync_directory(folder); });
    }

    // The identity of the entry a name of the working folder finds, as a
    // conversion takes it when it opens the file; none for no entry.
    file_id id_of(std::string_view name) {
        // lstat gives a link's own identity and not that of its target. The loop returns the first
        // match in directory order, which is unspecified, so the name should have one match
        // ignoring case. Disk names are compared without any code page conversion, so keep to
        // ASCII names here.
        struct stat status {};
        for (const auto& entry : fs::directory_iterator(fs::current_path()))
            if (same_ignoring_case(entry.path().filename().string(), std::string(name)) &&
                ::lstat(entry.path().c_str(), &status) == 0)
                return {.device = status.st_dev, .inode = status.st_ino};
        return {};
    }

    // The text of the file that name opens, or "error N".
    std::string open_and_read(std::string_view name, std::string* disk_name = nullptr) {
        // Success gives the file's text and failure the number of the error in the same string, so
        // a table can hold either in one column. disk_name is set only on success; after a failure
        // it keeps what the caller put there.
        file_handle handle{};
        std::string spelt;
        if (const dos_error error = open_for_reading(name, handle, spelt); failed(error))
            return "error " + std::to_string(static_cast<int>(error));
        // One read of at most 4096 bytes is made and the string cut to the count that came back. A
        // longer test file would be compared by its beginning only.
        std::string text(4096, '\0');
        std::size_t got = 0;
        EXPECT_EQ(files.read(handle, text, got), ok);
        text.resize(got);
        EXPECT_EQ(files.close(handle), ok);
        if (disk_name) *disk_name = spelt;
        return text;
    }

    // Returns void because the ASSERT macros need that. A failed ASSERT leaves this helper but not
    // the test that called it, so the test goes on to its own checks.
    void write_new(std::string_view name, std::string_view bytes) {
        file_handle handle{};
        ASSERT_EQ(open_for_writing(name, handle), ok);
        ASSERT_EQ(files.write(handle, bytes), ok);
        ASSERT_EQ(files.sync(handle), ok);
        ASSERT_EQ(files.close(handle), ok);
    }

    void make_read_only(std::string_view name) { fs::permissions(dir / name, fs::perms(0444)); }

    // The order of these two fields matters: inside is initialised from dir.path(), so dir must be
    // built first. It is also destroyed last, after inside has ended.
    temp_dir dir;
    working_directory inside;
    posix_file_system files;
};

// One row of the lookup table: the files to create, the DOS name to ask for, and what must come
// back. Since each file holds its own path, found also tells which of two similar names was
// chosen.
struct lookup_case {
    std::vector<std::string> on_disk;
    std::string name;
    std::string found;      // the file's text, or "error N"
    std::string disk_name;  // when found
};

TEST_F(posix_files, finds_every_part_without_regard_to_letter_case) {
    // An exact spelling wins over another case. Without one, these rows expect the match lowest in
    // byte order: of "orders.PRG" and "Orders.prg", the second, as 'O' is 4Fh and 'o' 6Fh. The
    // same goes for folders, so "Sub" finds SUB before sub. Spaces before the dot and a dot at the
    // end don't count. Names outside the 8.3 form, such as the nine letters of ORDERSXYZ, give
    // error 64, a missing file 53, a bad folder part 76, and a folder opened as a file 75.
    const std::vector<lookup_case> cases = {
        {{"orders.prg"}, "ORDERS.PRG", "orders.prg", "orders.prg"},
        {{"Orders.Prg"}, "orders.prg", "Orders.Prg", "Orders.Prg"},
        {{"ORDERS.PRG", "orders.prg"}, "orders.prg", "orders.prg", "orders.prg"},
        {{"ORDERS.PRG", "orders.prg"}, "Orders.Prg", "ORDERS.PRG", "ORDERS.PRG"},
        {{"orders.PRG", "Orders.prg"}, "ORDERS.PRG", "Orders.prg", "Orders.prg"},
        {{"Sub/orders.prg"}, "SUB\\ORDERS.PRG", "Sub/orders.prg", "orders.prg"},
        {{"sub/DEEP/x.prg"}, "Sub/deep\\X.PRG", "sub/DEEP/x.prg", "x.prg"},
        {{"SUB/a.prg", "sub/a.prg"}, "Sub\\A.PRG", "SUB/a.prg", "a.prg"},
        {{"sub/x.prg"}, ".\\SUB\\..\\sub\\.\\X.PRG", "sub/x.prg", "x.prg"},
        {{"ORDERS.PRG"}, "ORDERS  .PRG", "ORDERS.PRG", "ORDERS.PRG"},
        {{"ORDERS"}, "orders.", "ORDERS", "ORDERS"},
        {{"orders.prg"}, "ORDERS.PR", "error 53", ""},
        {{"orders.prg"}, "NODIR\\ORDERS.PRG", "error 76", ""},
        {{"orders.prg"}, "ORDERS.PRG\\X", "error 76", ""},
        {{"orders.prg"}, "C:ORDERS.PRG", "error 76", ""},
        {{"orders.prg"}, "ORDERSXYZ.PRG", "error 64", ""},
        {{"orders.prg"}, "ORD.ERS.PRG", "error 64", ""},
        {{"sub/x.prg"}, "SUB", "error 75", ""},
    };
    for (const lookup_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir case_dir;
        // Takes over from the fixture's working folder for this row, so rows can't see each
        // other's files. It is declared after case_dir and so ends before that folder does.
        working_directory here(case_dir.path());
        for (const auto& path : c.on_disk) {
            fs::create_directories((case_dir / path).parent_path());
            case_dir.write_file(path, path);
        }
        // Must start empty for each row: a failed open leaves it alone, and the error rows expect
        // "".
        std::string disk_name;
        EXPECT_EQ(open_and_read(c.name, &disk_name), c.found);
        EXPECT_EQ(disk_name, c.disk_name);
    }
}

TEST_F(posix_files, a_leading_separator_starts_at_the_root) {
    // Syncing needs only the folder, so a name in the root can be tried without creating anything
    // there. Both separators have to lead to the root.
    EXPECT_EQ(sync_directory("\\ANY.TXT"), ok);
    EXPECT_EQ(sync_directory("/ANY.TXT"), ok);
    EXPECT_EQ(sync_directory("\\NODIR123\\ANY.TXT"), dos_error::path_not_found);
}

TEST_F(posix_files, a_new_file_takes_the_given_spelling) {
    write_new("NEW.$$$", "one");
    write_new("Mixed.Txt", "two");
    // The literal is split after \x81 because a hex escape takes in as many hex digits as follow,
    // and the B and E of BER are hex digits. The other split literals here are divided for the
    // same reason.
    write_new(
        "\x81"
        "BER.\xe1",
        "three");  // code page 437 ü and ß
    // On disk the names are UTF-8: 81h has become C3 BC and E1h C3 9F.
    EXPECT_EQ(dir.listing(),
              "Mixed.Txt\nNEW.$$$\n\xc3\xbc"
              "BER.\xc3\x9f\n");
    EXPECT_EQ(dir.read_file("\xc3\xbc"
                            "BER.\xc3\x9f"),
              "three");
    std::string disk_name;
    // Asks with "ber" for a file named "BER", so the ASCII letters match in any case while 81h has
    // to be the same byte. The name handed back is in code page 437 again, with the spelling on
    // disk.
    EXPECT_EQ(open_and_read("\x81"
                            "ber.\xe1",
                            &disk_name),
              "three");
    EXPECT_EQ(disk_name,
              "\x81"
              "BER.\xe1");
    EXPECT_EQ(open_and_read("\x9a"
                            "BER.\xe1"),
              "error 53");  // Ü is not ü
}

TEST_F(posix_files, a_file_written_in_many_parts_is_whole_after_sync) {
    std::string text;
    // Lines are added until the text reaches 8 MiB, so it can run a few bytes over. The parts
    // below are 1 MiB each, and substr cuts the last one to what is left.
    for (std::size_t line = 0; text.size() < (std::size_t{8} << 20); ++line)
        text += "line " + std::to_string(line) + "\r\n";
    file_handle handle{};
    ASSERT_EQ(open_for_writing("BIG.$$$", handle), ok);
    constexpr std::size_t part = std::size_t{1} << 20;
    for (std::size_t at = 0; at < text.size(); at += part)
        ASSERT_EQ(files.write(handle, std::string_view(text).substr(at, part)), ok);
    EXPECT_EQ(files.sync(handle), ok);
    // A sync does not end the writing: later bytes must land behind the earlier ones and be there
    // after the close.
    EXPECT_EQ(files.write(handle, std::string_view("after sync")), ok);
    EXPECT_EQ(files.close(handle), ok);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of 8 MiB.
    EXPECT_TRUE(dir.read_file("BIG.$$$") == text + "after sync");
}

// Whatever stands under the name, it is not written through: neither a
// file in another letter case, nor a link, hard or symbolic, to a file
// elsewhere, nor a link to nothing that the open would create.
TEST_F(posix_files, writing_creates_a_new_file_or_fails) {
    // One kind of obstacle: make puts it in folder, where the work file is to go, and victim is a
    // file in a second folder that must not change. The lambdas capture nothing, as they have to
    // convert to plain function pointers.
    struct in_the_way {
        const char* what;
        void (*make)(const fs::path& folder, const fs::path& victim);
    };
    const std::vector<in_the_way> cases = {
        {"a file in another case",
         [](const fs::path& d, const fs::path&) { std::ofstream(d / "orders.$$$") << "old"; }},
        {"a symbolic link", [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / "ORDERS.$$$"); }},
        {"a symbolic link in another case",
         [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / "orders.$$$"); }},
        {"a hard link", [](const fs::path& d, const fs::path& v) { fs::create_hard_link(v, d / "ORDERS.$$$"); }},
        {"a dangling symbolic link",
         [](const fs::path& d, const fs::path& v) { fs::create_symlink(v.parent_path() / "none", d / "ORDERS.$$$"); }},
    };
    for (const in_the_way& c : cases) {
        SCOPED_TRACE(c.what);
        // A hard link can't cross file systems, so that row needs both temporary folders on the
        // same one.
        temp_dir folder, elsewhere;
        working_directory here(folder.path());
        elsewhere.write_file("VICTIM", "another folder's text");
        c.make(folder.path(), elsewhere / "VICTIM");
        const std::string before = folder.listing();
        file_handle handle{};
        EXPECT_EQ(open_for_writing("ORDERS.$$$", handle), dos_error::file_already_exists);
        EXPECT_EQ(folder.listing(), before);
        // For the dangling link this is the check that counts: had the open followed it, a file
        // "none" would now stand beside VICTIM.
        EXPECT_EQ(elsewhere.listing(), "VICTIM\n");
        EXPECT_EQ(elsewhere.read_file("VICTIM"), "another folder's text");
    }
}

TEST_F(posix_files, a_read_only_file_is_neither_deleted_nor_written) {
    dir.write_file("orders.bak", "kept");
    make_read_only("orders.bak");
    file_handle handle{};
    // An unlink goes by the permissions of the folder and not by those of the file, so the kernel
    // alone would let this deletion through. The refusal has to come from a look at the file's own
    // mode.
    EXPECT_EQ(remove("ORDERS.BAK"), dos_error::path_file_access_error);
    // Fails because the name is taken, not because of the mode: a writable file gives the same
    // error.
    EXPECT_EQ(open_for_writing("ORDERS.BAK", handle), dos_error::file_already_exists);
    EXPECT_EQ(dir.listing(), "orders.bak\n");
    EXPECT_EQ(dir.read_file("orders.bak"), "kept");
    EXPECT_EQ(open_and_read("ORDERS.BAK"), "kept");  // reading is allowed
}

TEST_F(posix_files, remove_deletes_the_file_found_in_any_case) {
    make({"orders.$$$", "SUB/Orders.Bak", "sub2/x"});
    EXPECT_EQ(remove("ORDERS.$$$"), ok);
    EXPECT_EQ(remove("sub\\ORDERS.BAK"), ok);
    EXPECT_EQ(remove("ORDERS.$$$"), dos_error::file_not_found);
    EXPECT_EQ(remove("NODIR\\ORDERS.$$$"), dos_error::path_not_found);
    // SUB2 is a folder, and remove deletes files only. SUB stays in the listing too, although its
    // one file is gone.
    EXPECT_EQ(remove("SUB2"), dos_error::path_file_access_error);
    EXPECT_EQ(dir.listing(), "SUB\nsub2\n");
}

TEST_F(posix_files, rename_never_replaces_a_name_in_any_case) {
    make({"orders.prg", "Orders.Bak"});
    EXPECT_EQ(rename("ORDERS.PRG", "ORDERS.BAK"), dos_error::file_already_exists);
    // Its own name in another case.
    EXPECT_EQ(rename("ORDERS.PRG", "orders.PRG"), dos_error::file_already_exists);
    EXPECT_EQ(rename("MISSING.PRG", "NEW.PRG"), dos_error::file_not_found);
    // A rename stays inside its folder.
    EXPECT_EQ(rename("ORDERS.PRG", "SUB\\NEW.PRG"), dos_error::bad_file_name);
    EXPECT_EQ(rename("ORDERS.PRG", "TOOLONGNAME.PRG"), dos_error::bad_file_name);
    EXPECT_EQ(dir.listing(), "Orders.Bak\norders.prg\n");
    EXPECT_EQ(dir.read_file("orders.prg"), "orders.prg");
    EXPECT_EQ(dir.read_file("Orders.Bak"), "Orders.Bak");
}

TEST_F(posix_files, rename_gives_the_new_name_the_spelling_given) {
    make({"orders.prg", "work.$$$", "sub/x"});
    // The order of these renames matters, since the second takes the name the first has freed. The
    // text moves along: orders.prg ends with that of work.$$$, and the old orders.prg ends as
    // Moved.Bak.
    EXPECT_EQ(rename("ORDERS.PRG", "ORDERS.BAK"), ok);
    EXPECT_EQ(rename("WORK.$$$", "orders.prg"), ok);
    EXPECT_EQ(rename("ORDERS.BAK", "Moved.Bak"), ok);
    // id_of finds the folder, so the identity matches and the refusal is about its being a folder.
    EXPECT_EQ(rename("SUB", "OTHER"), dos_error::path_file_access_error);
    EXPECT_EQ(sync_directory("SUB\\X"), ok);
    EXPECT_EQ(sync_directory("ORDERS.PRG"), ok);
    EXPECT_EQ(dir.listing(), "Moved.Bak\norders.prg\nsub\n");
    EXPECT_EQ(dir.read_file("orders.prg"), "work.$$$");
    EXPECT_EQ(dir.read_file("Moved.Bak"), "orders.prg");
}

TEST_F(posix_files, only_regular_files_are_opened) {
    make({"sub/x"});
    // A plain open of a FIFO for reading blocks until some process opens it for writing. None does
    // here, so a lost non-blocking open would show as a hanging test and not as a failed check.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    file_handle handle{};
    std::string disk_name;
    EXPECT_EQ(open_for_reading("SUB", handle, disk_name), dos_error::path_file_access_error);
    EXPECT_EQ(open_for_writing("SUB", handle), dos_error::file_already_exists);
    // And it does not wait for a writer.
    EXPECT_EQ(open_for_reading("PIPE", handle, disk_name), dos_error::path_file_access_error);
    EXPECT_EQ(open_for_writing("PIPE", handle), dos_error::file_already_exists);
    EXPECT_EQ(open_and_read("SUB\\X"), "sub/x");
}

TEST_F(posix_files, a_file_open_for_reading_is_held_until_it_is_closed) {
    make({"orders.prg"});
    file_handle first{}, second{};
    std::string disk_name;
    ASSERT_EQ(open_for_reading("ORDERS.PRG", first, disk_name), ok);
    // Both opens come from one process. Classic fcntl record locks never conflict within a
    // process, so the hold must be of a kind that does, or this second open would succeed.
    EXPECT_EQ(open_for_reading("Orders.Prg", second, disk_name), dos_error::permission_denied);
    ASSERT_EQ(files.close(first), ok);
    EXPECT_EQ(open_and_read("ORDERS.PRG"), "orders.prg");
    EXPECT_EQ(dir.listing(), "orders.prg\n");  // no lock file
}

// Twins are counted within the one folder opened and over the whole name. SUB\ORDERS.PRG is not
// ambiguous because of files outside SUB, and x.prg.old is no twin of X.PRG. A name that matches
// nothing is no error either.
TEST_F(posix_files, a_name_two_entries_share_ignoring_case_is_told) {
    make({"ORDERS.PRG", "orders.prg", "single.prg", "SUB/Orders.prg", "sub2/X.PRG", "sub2/x.prg.old"});
    EXPECT_EQ(check_no_case_twin("ORDERS.PRG"), dos_error::ambiguous_name);
    EXPECT_EQ(check_no_case_twin("orders.prg"), dos_error::ambiguous_name);
    EXPECT_EQ(check_no_case_twin("SINGLE.PRG"), ok);
    EXPECT_EQ(check_no_case_twin("SUB\\ORDERS.PRG"), ok);
    EXPECT_EQ(check_no_case_twin("SUB2\\X.PRG"), ok);
    EXPECT_EQ(check_no_case_twin("MISSING.PRG"), ok);
    EXPECT_EQ(check_no_case_twin("NODIR\\X.PRG"), dos_error::path_not_found);
}

TEST_F(posix_files, handles_not_open_for_the_call_fail) {
    make({"x.prg"});
    file_handle handle{};
    std::string disk_name;
    ASSERT_EQ(open_for_reading("X.PRG", handle, disk_name), ok);
    EXPECT_EQ(files.write(handle, std::string_view("text")), dos_error::bad_file_number);
    ASSERT_EQ(files.close(handle), ok);
    char byte = 0;
    std::size_t got = 0;
    // Nothing may be opened between the close above and these calls. The kernel gives out the
    // lowest free descriptor, so a new open could make the closed one valid again.
    EXPECT_EQ(files.read(handle, std::span<char>(&byte, 1), got), dos_error::bad_file_number);
    EXPECT_EQ(files.sync(handle), dos_error::bad_file_number);  // the call reaches the kernel
    EXPECT_EQ(files.close(handle), dos_error::bad_file_number);
}

// The folder is the one open_folder reached: renaming it, or putting
// another folder under its name, changes nothing of what the calls reach.
TEST_F(posix_files, calls_reach_the_folder_that_was_opened) {
    make({"app/ORDERS.PRG", "other/ORDERS.PRG"});
    folder_handle folder{};
    std::string part;
    ASSERT_EQ(files.open_folder("APP\\ORDERS.PRG", folder, part), ok);
    EXPECT_EQ(part, "ORDERS.PRG");
    EXPECT_TRUE(files.folder_is_named(folder, "APP\\"));
    // After the two renames the open handle belongs to the folder now called moved, while APP
    // leads to the former other. folder_is_named turns false, and the calls below must still work
    // in moved.
    fs::rename(dir / "app", dir / "moved");
    fs::rename(dir / "other", dir / "app");
    EXPECT_FALSE(files.folder_is_named(folder, "APP\\"));
    file_handle handle{};
    file_id id;
    ASSERT_EQ(files.open_for_writing(folder, "ORDERS.$$$", handle, id), ok);
    ASSERT_EQ(files.close(handle), ok);
    EXPECT_EQ(files.rename(folder, "ORDERS.$$$", "ORDERS.NEW", id), ok);
    EXPECT_EQ(files.remove(folder, "ORDERS.PRG", std::nullopt), ok);
    files.close_folder(folder);
    // The file now under app is untouched and still holds "other/ORDERS.PRG". In moved the created
    // file stands under its new name, empty as nothing was written, and the original ORDERS.PRG is
    // gone.
    EXPECT_EQ(
        state_of(dir.path()),
        (folder_state{
            {"app", "<dir>"}, {"app/ORDERS.PRG", "other/ORDERS.PRG"}, {"moved", "<dir>"}, {"moved/ORDERS.NEW", ""}}));
}

// A call given a file's identity acts only on that file: another file, a
// link or nothing under the name fails with file_changed and stays as it is.
TEST_F(posix_files, a_file_replaced_under_its_name_is_left_alone) {
    // One way to change what stands under the name after its identity was taken. after uses the
    // notation of state_of: a file's text, "-> target" for a link, "<dir>" for a folder, and null
    // for no entry.
    struct replacement {
        const char* what;
        void (*replace)(const fs::path& file);
        const char* after;  // what stands under the name afterwards
    };
    const std::vector<replacement> cases = {
        {"another file",
         [](const fs::path& f) {
             fs::remove(f);
             std::ofstream(f) << "another";
         },
         "another"},
        {"a link", [](const fs::path& f) { fs::remove(f), fs::create_symlink("elsewhere", f); }, "-> elsewhere"},
        {"a folder", [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }, "<dir>"},
        {"nothing", [](const fs::path& f) { fs::remove(f); }, nullptr},
    };
    for (const replacement& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir case_dir;
        working_directory here(case_dir.path());
        folder_handle folder{};
        std::string part;
        ASSERT_EQ(files.open_folder("WORK.$$$", folder, part), ok);
        file_handle handle{};
        file_id id;
        ASSERT_EQ(files.open_for_writing(folder, part, handle, id), ok);
        EXPECT_EQ(files.check_file(folder, part, id), ok);
        c.replace(case_dir / "WORK.$$$");
        EXPECT_EQ(files.check_file(folder, part, id), dos_error::file_changed);
        // With nothing under the name, rename reports file_not_found, while check_file and remove
        // report file_changed for that case too.
        EXPECT_EQ(files.rename(folder, part, "ORDERS.PRG", id),
                  c.after ? dos_error::file_changed : dos_error::file_not_found);
        EXPECT_EQ(files.remove(folder, part, id), dos_error::file_changed);
        // ORDERS.PRG is in no expected state, so a rename that moved the replacement would show
        // here even if it returned the right error.
        folder_state expected;
        if (c.after) expected["WORK.$$$"] = c.after;
        EXPECT_EQ(state_of(case_dir.path()), expected);
        // The handle has to stay open up to here. While it is open the deleted file keeps its
        // inode, so the replacement can't be given the same number and pass for the original.
        ASSERT_EQ(files.close(handle), ok);
        files.close_folder(folder);
    }
}

// The file system with another program's change made in the one instant
// that nothing outside a call can reach: between the call's lookup of its
// names and its act on them.
class racing_file_system : public posix_file_system {
public:
    std::function<void()> meddle;  // made once, at the next such instant

protected:
    void between_lookup_and_call() override {
        // exchange empties meddle before the change runs, so a second such instant in the same
        // call does nothing. The emptied function also tells the test that the instant was
        // reached.
        if (meddle) std::exchange(meddle, nullptr)();
    }
};

// Opening an existing file this way truncates it in place and keeps its inode. To put a different
// file under a taken name, the races below write "saved" first and rename it over.
void put(const fs::path& file, const char* text) { std::ofstream(file, std::ios::binary) << text; }

// A name made, or a file put under a name, just after the call looked:
// nothing is written through, replaced or held that the call did not find.
TEST_F(posix_files, a_name_changed_between_lookup_and_call_is_never_acted_on) {
    // One race: call is the operation under test, meddle the other program's change in the middle
    // of it, and error and after are what must result. program is the identity ORDERS.PRG had
    // before the call.
    struct race {
        const char* what;
        dos_error (*call)(file_system& disk, folder_handle folder, const file_id& program);
        void (*meddle)(const fs::path& folder);
        dos_error error;
        folder_state after;
        bool stale = false;  // a stale ORDERS.$$$ in the folder before the call
    };
    const auto rename_to_backup = [](file_system& disk, folder_handle folder, const file_id& program) {
        return disk.rename(folder, "ORDERS.PRG", "ORDERS.BAK", program);
    };
    const std::vector<race> cases = {
        {"the work file's name made before its creation",
         [](file_system& disk, folder_handle folder, const file_id&) {
             file_handle handle{};
             file_id id;
             const dos_error error = disk.open_for_writing(folder, "ORDERS.$$$", handle, id);
             if (!failed(error)) (void)disk.close(handle);
             return error;
         },
         [](const fs::path& d) { put(d / "ORDERS.$$$", "another"); },
         dos_error::file_already_exists,
         {{"ORDERS.$$$", "another"}, {"ORDERS.PRG", "original"}}},
        {"the new name of a rename made before it",
         rename_to_backup,
         [](const fs::path& d) { put(d / "ORDERS.BAK", "another"); },
         dos_error::file_already_exists,
         {{"ORDERS.BAK", "another"}, {"ORDERS.PRG", "original"}}},
        // The file that moved is not the program's: it is not moved again.
        {"the file to rename replaced before the rename",
         rename_to_backup,
         [](const fs::path& d) {
             // The identity still matched at the lookup, so the rename goes ahead and moves the
             // newcomer. The mismatch is reported afterwards, which is why the expected state has
             // "another" under ORDERS.BAK and no ORDERS.PRG.
             put(d / "saved", "another");
             fs::rename(d / "saved", d / "ORDERS.PRG");
         },
         dos_error::file_changed,
         {{"ORDERS.BAK", "another"}}},
        // A stale file is tested for a run that holds it, then looked at
        // once more just before the unlink: a file put under its name in
        // between is not deleted.
        {"the stale file replaced after the test for its holder",
         [](file_system& disk, folder_handle folder, const file_id&) {
             return disk.remove(folder, "ORDERS.$$$", std::nullopt);
         },
         [](const fs::path& d) {
             put(d / "saved", "another");
             fs::rename(d / "saved", d / "ORDERS.$$$");
         },
         dos_error::file_changed,
         {{"ORDERS.$$$", "another"}, {"ORDERS.PRG", "original"}},
         true},
        // Another run's commit between the open and the lock: the lock
        // would hold the old file, now its backup, and not the named one.
        {"the file opened for reading committed over before its lock",
         [](file_system& disk, folder_handle folder, const file_id&) {
             file_handle handle{};
             std::string disk_name;
             file_id id;
             const dos_error error = disk.open_for_reading(folder, "ORDERS.PRG", handle, disk_name, id);
             if (!failed(error)) (void)disk.close(handle);
             return error;
         },
         [](const fs::path& d) {
             // The file already opened moves to ORDERS.BAK, and a new one takes its name. The name
             // no longer leads to the opened file, and the caller gets the same error as for a
             // file held by someone else.
             fs::rename(d / "ORDERS.PRG", d / "ORDERS.BAK");
             put(d / "ORDERS.PRG", "converted");
         },
         dos_error::permission_denied,
         {{"ORDERS.BAK", "original"}, {"ORDERS.PRG", "converted"}}},
    };
    for (const race& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir case_dir;
        working_directory here(case_dir.path());
        case_dir.write_file("ORDERS.PRG", "original");
        if (c.stale) case_dir.write_file("ORDERS.$$$", "stale");
        racing_file_system racing;
        folder_handle folder{};
        std::string part;
        ASSERT_EQ(racing.open_folder("ORDERS.PRG", folder, part), ok);
        // Set only after open_folder, so the change can't be used up before the call under test.
        racing.meddle = [&] { c.meddle(case_dir.path()); };
        // id_of is evaluated before the call starts, and so before the change: it gives the
        // identity of the original file.
        EXPECT_EQ(c.call(racing, folder, id_of("ORDERS.PRG")), c.error);
        // Guards against a row that proves nothing: if the call never reached the hook, the change
        // was never made and meddle is still set.
        EXPECT_FALSE(racing.meddle) << "the call has no such instant";
        EXPECT_EQ(state_of(case_dir.path()), c.after);
        racing.close_folder(folder);
    }
}

// The errors the kernel gives that DOS has numbers of its own for: a folder
// without room for another entry, and a rename refused outright. Each needs
// what only root has (a file system of its own, an immutable file).
TEST_F(posix_files, no_room_for_an_entry_and_a_forbidden_rename_have_their_numbers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a tmpfs and an immutable file";
    const std::string result = run_in_child([] {
        // Runs in a child so that the new mount namespace is not the test process's own. Marking
        // the mounts private keeps the tmpfs from spreading back to the namespace it was copied
        // from.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip");
        temp_dir small;
        // Of the three inodes the root folder takes one, so F0 and F1 can be created and F2 has to
        // fail. The loop below stops at the first error and tries four names at most.
        if (::mount("none", small.path().c_str(), "tmpfs", 0, "nr_inodes=3,size=1m") != 0) return std::string("skip");
        std::string told;
        {
            posix_file_system disk;
            folder_handle folder{};
            std::string part;
            working_directory here(small.path());
            if (failed(disk.open_folder("A.$$$", folder, part))) return std::string("no folder\n");
            file_id id;
            file_handle handle{};
            dos_error error = dos_error::none;
            for (int n = 0; n < 4 && !failed(error); ++n)
                error = disk.open_for_writing(folder, "F" + std::to_string(n) + ".$$$", handle, id);
            // Running out of inodes is ENOSPC, which the general errno table turns into disk_full.
            // Creating a file must tell it as too_many_files instead.
            if (error != dos_error::too_many_files)
                told += "inodes used up gave " + std::to_string(static_cast<int>(error)) + "\n";
            disk.close_folder(folder);
        }
        // The mount goes first (its files still open), so that the folder
        // under it can be removed.
        ::umount2(small.path().c_str(), MNT_DETACH);
        return told;
    });
    // "skip" passes over the tmpfs half only, and the immutable file is still tried. Any other
    // text says what went wrong.
    if (result != "skip") {
        EXPECT_EQ(result, "");
    }

    make({"ORDERS.PRG"});
    if (std::system(("chattr +i " + (dir / "ORDERS.PRG").string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system has no immutable files";
    // The kernel refuses with EPERM, which is path_file_access_error in the general table, but a
    // rename has its own number for it. This is an EXPECT so that the next line runs even on
    // failure: the flag must come off, or the folder can't be removed.
    EXPECT_EQ(rename("ORDERS.PRG", "ORDERS.BAK"), dos_error::illegal_function_call);
    EXPECT_EQ(std::system(("chattr -i " + (dir / "ORDERS.PRG").string()).c_str()), 0);
    EXPECT_EQ(dir.listing(), "ORDERS.PRG\n");
}

}  // namespace
}  // namespace korvat
