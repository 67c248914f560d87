// Folders set up as an attacker or a careless user would leave them: links
// under the work-file name, read-only folders, a directory typed in front
// of the name, two program files whose names differ only in letter case.
// Each case runs a whole conversion through the real file layer, as a user
// without special rights (a root test process runs it in a child that gives
// its rights up), and then checks every file of the folder and of a second
// "victim" folder byte for byte, and what the screen said.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/folder_state.h"
#include "tests/support/run_fixture.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const std::string original = crlf({"PROCEDURE ORDERS", "   do chk_fils"});
const std::string converted = crlf({"PROCEDURE ORDERS00", "   do ORDERS4"});
const std::string converted_earlier = crlf({"PROCEDURE ORDERS00", "   do ORDERS2"});
const std::string victim_text = "another folder's only copy\r\n";
const std::string twin_text = "a second program in lower case\r\n";
constexpr uid_t nobody = 65534;

void write(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// Gives the folder and all in it to the user the run takes as.
void hand_over(const fs::path& folder) {
    ASSERT_EQ(::lchown(folder.c_str(), nobody, nobody), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0);
}

// Key scripts: a conversion as an Update program whose failure report, if
// one comes, ends with Enter; and names refused with a report, then Ctrl-C.
void convert(scripted_keys& keys, std::string_view name) { type_one_conversion_ending_a_report(keys, name, "u"); }

void refuse(scripted_keys& keys, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        keys.type_line(name);
        keys.press(key_enter);  // ends the report
    }
    keys.press(key_ctrl_c);
    keys.type_after_break("x");
}

struct folder_case {
    const char* what;
    void (*make)(const fs::path& folder, const fs::path& victim);
    void (*keys)(scripted_keys&);
    folder_state after;  // the folder; the victim folder always stays as it was
    // Each text stands on some row when some key is taken; the files tell
    // whether a conversion went through.
    std::vector<std::string> shown;
    const conversion_profile* profile = &korvat_profile;
};

const std::vector<folder_case> cases = {
    {"a symbolic link to another folder under the work-file name in another letter case",
     [](const fs::path& d, const fs::path& v) {
         write(d / "ORDERS.PRG", original);
         write(d / "Orders.$$$", "any content");
         fs::create_symlink(v / "VICTIM", d / "orders.$$$");
     },
     [](scripted_keys& k) { convert(k, "ORDERS"); },
     {{"ORDERS.PRG", original}, {"orders.$$$", "-> VICTIM"}},
     {"Conversion of ORDERS.PRG failed: File already exists", "ORDERS.PRG is unchanged."}},
    {"a stale symbolic link under the work-file name is deleted, not its target",
     [](const fs::path& d, const fs::path& v) {
         write(d / "ORDERS.PRG", original);
         fs::create_symlink(v / "VICTIM", d / "ORDERS.$$$");
     },
     [](scripted_keys& k) { convert(k, "ORDERS"); },
     {{"ORDERS.PRG", converted}, {"ORDERS.BAK", original}},
     {"Please enter then name of your dBase program: ORDERS.PRG"}},
    {"a read-only folder with a symbolic link under the work-file name",
     [](const fs::path& d, const fs::path& v) {
         write(d / "ORDERS.PRG", original);
         fs::create_symlink(v / "VICTIM", d / "ORDERS.$$$");
         fs::permissions(d, fs::perms(0555));
     },
     [](scripted_keys& k) { convert(k, "ORDERS"); },
     {{"ORDERS.PRG", original}, {"ORDERS.$$$", "-> VICTIM"}},
     {"Conversion of ORDERS.PRG failed: Path/File access error", "ORDERS.PRG is unchanged."}},
    {"a read-only folder with a hard link under the work-file name",
     [](const fs::path& d, const fs::path& v) {
         write(d / "ORDERS.PRG", original);
         fs::create_hard_link(v / "VICTIM", d / "ORDERS.$$$");
         fs::permissions(d, fs::perms(0555));
     },
     [](scripted_keys& k) { convert(k, "ORDERS"); },
     {{"ORDERS.PRG", original}, {"ORDERS.$$$", victim_text}},
     {"Conversion of ORDERS.PRG failed: Path/File access error", "ORDERS.PRG is unchanged."}},
    // The link is the program file's entry: it becomes the backup, still
    // leading to its target, and the converted text (here a copy: nothing
    // in the target is a rule's) is a new file.
    {"the program file a symbolic link to a file in another folder",
     [](const fs::path& d, const fs::path& v) { fs::create_symlink(v / "VICTIM", d / "ORDERS.PRG"); },
     [](scripted_keys& k) { convert(k, "ORDERS"); },
     {{"ORDERS.PRG", victim_text}, {"ORDERS.BAK", "-> VICTIM"}},
     {"Please enter then name of your dBase program: ORDERS.PRG"}},
    {"a directory typed in front of the name",
     [](const fs::path& d, const fs::path&) {
         fs::create_directory(d / "sub.d");
         write(d / "sub.d" / "ORDERS.PRG", original);
         write(d / "sub.d" / "ORDERS.BAK", "stale backup");
         write(d / "SUB.BAK", "the original of another program");
     },
     [](scripted_keys& k) { convert(k, "sub.d/ORDERS"); },
     {{"sub.d", "<dir>"},
      {"sub.d/ORDERS.PRG", converted},
      {"sub.d/ORDERS.BAK", original},
      {"SUB.BAK", "the original of another program"}},
     {"Please enter then name of your dBase program: SUB.D/ORDERS.PRG"}},
    {"korvat1 cuts the file-name part only",
     [](const fs::path& d, const fs::path&) {
         fs::create_directory(d / "dd");
         write(d / "dd" / "ORDERS.PRG", original);
     },
     [](scripted_keys& k) { convert(k, "dd\\ORDERSX"); },
     {{"dd", "<dir>"}, {"dd/ORDERS.PRG", converted_earlier}, {"dd/ORDERS.BAK", original}},
     {"Please enter then name of your dBase program: DD\\ORDERS.PRG"},
     &korvat1_profile},
    {"two program files whose names differ only in letter case",
     [](const fs::path& d, const fs::path&) {
         write(d / "ORDERS.PRG", original);
         write(d / "orders.prg", twin_text);
         write(d / "ORDERS.BAK", "the original of ORDERS.PRG");
     },
     [](scripted_keys& k) {
         refuse(k, {"ORDERS", "orders"});
     },
     {{"ORDERS.PRG", original}, {"orders.prg", twin_text}, {"ORDERS.BAK", "the original of ORDERS.PRG"}},
     {"Program file ORDERS exists in two letter cases", "Program file orders exists in two letter cases"}},
};

// The texts of c.shown that no screen showed, one a line; "" when all came.
std::string missing_texts(const folder_case& c, const scripted_keys& keys) {
    std::string missing_lines;
    for (const std::string& text : c.shown) {
        bool seen = false;
        for (const screen& shot : keys.snapshots())
            for (int row = 1; row <= 25 && !seen; ++row) seen = text_at(shot, row).find(text) != std::string::npos;
        if (!seen) missing_lines += "not shown: " + text + "\n";
    }
    return missing_lines;
}

// Runs the case with the folder as the working directory, as a user
// without special rights.
std::string run_case(const folder_case& c, const fs::path& folder) {
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return "cannot give up root\n";
    if (::chdir(folder.c_str()) != 0) return "cannot enter the folder\n";
    screen display;
    scripted_keys keys;
    keys.watch(display);
    c.keys(keys);
    console con(display, keys);
    posix_file_system disk;
    try {
        const std::string status = run_conversions(con, disk, *c.profile, fixed_time) == 0 ? "" : "exit status not 0\n";
        return status + missing_texts(c, keys);
    } catch (const keys_exhausted&) {
        return "the run waited for a key the script does not have:\n" + dump(display);
    }
}

TEST(file_safety, no_file_outside_the_conversion_is_touched) {
    for (const folder_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir folder, victim;
        write(victim / "VICTIM", victim_text);
        c.make(folder.path(), victim.path());
        if (::geteuid() == 0) {
            hand_over(folder.path());
            hand_over(victim.path());
        }
        EXPECT_EQ(run_in_child([&] { return run_case(c, folder.path()); }), "");
        fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(state_of(folder.path()), c.after);
        EXPECT_EQ(state_of(victim.path()), (folder_state{{"VICTIM", victim_text}}));
    }
}

}  // namespace
}  // namespace korvat::tests
