/*
 * Holds the DOS name functions to tables of inputs and expected results, with directory listings
 * given as plain strings. A typed name is split and checked into a path of directories and a file,
 * or refused with a DOS error. Its bytes are then turned into the UTF-8 spelling used on disk, and
 * a found entry's letter case is carried back to the DOS bytes. The last test offers entries one
 * by one to a chooser that ignores case, and expects the same choice whatever their order.
 */
#include "files/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/dos_error_printer.h"

namespace korvat {
namespace {

constexpr dos_error ok = dos_error::none;

// The defaults let a row for a refused name give only the name and the error; the other members
// are not looked at then.
struct name_case {
    std::string name;
    dos_error error;
    bool from_root = false;
    std::vector<std::string> directories = {};
    std::string file = "";
};

std::string printable(const std::string& bytes) {
    std::string out;
    // The unsigned type keeps bytes from 80h up positive, so that they print as two hex digits:
    // "A\tB" becomes "A<09>B", and 81h becomes "<81>".
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        }
    }
    return out;
}

TEST(dos_names, the_file_part_starts_behind_the_drive_and_directories) {
    // A name that ends in a separator has an empty file part, so the start equals its length: 4
    // for "sub/".
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"ORDERS", 0},   {"sub.d/ORDERS", 6}, {"a\\b/ORDERS", 4}, {"/ORDERS", 1},
        {"A:ORDERS", 2}, {"A:\\ORDERS", 3},   {"sub/", 4},        {"", 0},
    };
    for (const auto& [name, start] : cases) EXPECT_EQ(file_part_start(name), start) << name;
}

TEST(dos_names, parses_or_refuses_names) {
    // The limits of eight and three characters apply once padding is dropped: "ABCDEFGH  .PRG"
    // passes, "ABCDEFGHI" does not, and "   .PRG" is left with no base. Directories keep the same
    // limits, but "." and ".." are accepted only as directories. A letter and a colon in front
    // give path_not_found, even with nothing behind them, while "1:X" is a bad name.
    const std::vector<name_case> cases = {
        {"ORDERS.PRG", ok, false, {}, "ORDERS.PRG"},
        {"orders.prg", ok, false, {}, "orders.prg"},
        {"A", ok, false, {}, "A"},
        {"ABCDEFGH.ABC", ok, false, {}, "ABCDEFGH.ABC"},
        {"ORDERS.$$$", ok, false, {}, "ORDERS.$$$"},
        {"A-B_C!#.~%&", ok, false, {}, "A-B_C!#.~%&"},
        {"\x80\xe1\xff.\x9a", ok, false, {}, "\x80\xe1\xff.\x9a"},
        {"A\x7f", ok, false, {}, "A\x7f"},
        // Blanks behind a field are padding; a bare "." is nothing.
        {"ORDERS  .PRG", ok, false, {}, "ORDERS.PRG"},
        {"ORDERS.P  ", ok, false, {}, "ORDERS.P"},
        {"ORDERS.", ok, false, {}, "ORDERS"},
        {"ABCDEFGH  .PRG", ok, false, {}, "ABCDEFGH.PRG"},
        // A blank that is no padding is part of the name.
        {"AB C", ok, false, {}, "AB C"},
        {" A", ok, false, {}, " A"},
        {"A. B", ok, false, {}, "A. B"},
        {"MY DIR\\AB C.PRG", ok, false, {"MY DIR"}, "AB C.PRG"},
        // Separators, root and directory parts.
        {"SUB\\ORDERS.PRG", ok, false, {"SUB"}, "ORDERS.PRG"},
        {"SUB/DEEP\\X", ok, false, {"SUB", "DEEP"}, "X"},
        {"\\SUB\\X.PRG", ok, true, {"SUB"}, "X.PRG"},
        {"/X.PRG", ok, true, {}, "X.PRG"},
        {".\\..\\X", ok, false, {".", ".."}, "X"},
        {"DIR.EXT\\X", ok, false, {"DIR.EXT"}, "X"},
        // Drives name nothing here.
        {"A:ORDERS.PRG", dos_error::path_not_found},
        {"c:\\ORDERS.PRG", dos_error::path_not_found},
        {"Z:", dos_error::path_not_found},
        // Refused by the DOS rules.
        {"", dos_error::bad_file_name},
        {"ABCDEFGHI", dos_error::bad_file_name},
        {"ABCDEFGHI.PRG", dos_error::bad_file_name},
        {"A.ABCD", dos_error::bad_file_name},
        {".PRG", dos_error::bad_file_name},
        {".", dos_error::bad_file_name},
        {"..", dos_error::bad_file_name},
        {"A.B.C", dos_error::bad_file_name},
        {"ORDERS.PRG.PRG", dos_error::bad_file_name},
        {"1:X", dos_error::bad_file_name},
        {"AB:C", dos_error::bad_file_name},
        {"   .PRG", dos_error::bad_file_name},
        {"A\tB", dos_error::bad_file_name},
        {std::string("A\0B", 3), dos_error::bad_file_name},
        {"A\x1f", dos_error::bad_file_name},
        {"SUB\\", dos_error::bad_file_name},
        {"/", dos_error::bad_file_name},
        {"SUB\\\\X", dos_error::bad_file_name},
        {"TOOLONGDIR\\X", dos_error::bad_file_name},
        {"A.B.C\\X", dos_error::bad_file_name},
        {"SUB*\\X", dos_error::bad_file_name},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(printable(c.name));
        dos_path path;
        ASSERT_EQ(parse_dos_name(c.name, path), c.error);
        // The path is compared only for accepted names; the test asks nothing of its contents
        // after a refusal.
        if (failed(c.error)) continue;
        EXPECT_EQ(path.from_root, c.from_root);
        EXPECT_EQ(path.directories, c.directories);
        EXPECT_EQ(path.file, c.file);
    }
}

TEST(dos_names, refuses_every_forbidden_character_in_base_and_extension) {
    // Both names are short enough for their fields, for example "AB*C.PRG" and "AB.P*", so only
    // the character itself can cause the refusal.
    for (char c : std::string("\"+,;<=>[]|:*?")) {
        for (const std::string& name : {std::string("AB") + c + "C.PRG", std::string("AB.P") + c}) {
            SCOPED_TRACE(name);
            dos_path path;
            EXPECT_EQ(parse_dos_name(name, path), dos_error::bad_file_name);
        }
    }
}

TEST(dos_names, high_bytes_are_spelt_in_utf8_on_disk_and_back) {
    EXPECT_EQ(disk_spelling("ORDERS.PRG"), "ORDERS.PRG");
    // The literals are split because a hex escape takes in every hex digit that follows: "\x81BER"
    // would read B and E as part of the number.
    EXPECT_EQ(disk_spelling("\x81"
                            "BER.\xe1"),
              "\xc3\xbc"
              "BER.\xc3\x9f");                                     // üBER.ß
    EXPECT_EQ(disk_spelling("\xb0\xff"), "\xe2\x96\x91\xc2\xa0");  // ░ and the no-break space
    // The found entry lends its letter case, the high bytes stay DOS bytes.
    EXPECT_EQ(dos_spelling("\x81"
                           "ber.txt",
                           "\xc3\xbc"
                           "BeR.TxT"),
              "\x81"
              "BeR.TxT");
    EXPECT_EQ(dos_spelling("ORDERS.PRG", "orders.prg"), "orders.prg");
    // One DOS byte stands against three bytes on disk here, so letters have to be matched by
    // character: the 'z' at 2 takes its case from the 'Z' at 4.
    EXPECT_EQ(dos_spelling("A\xb0z", "a\xe2\x96\x91Z"), "a\xb0Z");
}

// The unequal pairs of the same length differ by 20h in one byte, as 'A' and 'a' do, so folding by
// that bit alone would match them. '@' and '[' stand right before 'A' and right behind 'Z'.
TEST(dos_names, case_is_ignored_for_a_to_z_only) {
    EXPECT_TRUE(same_ignoring_case("Orders.Prg", "ORDERS.PRG"));
    EXPECT_FALSE(same_ignoring_case("ORDERS.PRG", "ORDERS.PR"));
    EXPECT_FALSE(same_ignoring_case("\xc3\xbc", "\xc3\x9c"));  // ü and Ü are different names
    EXPECT_FALSE(same_ignoring_case("[", "{"));                // 20h apart, but not letters
    EXPECT_FALSE(same_ignoring_case("@", "`"));
}

struct choice_case {
    std::string wanted;
    std::vector<std::string> entries;
    std::string chosen;  // empty: nothing found
};

TEST(dos_names, entry_choice_prefers_exact_then_capitals_then_byte_order) {
    // The fourth row has an exact match, which wins over the capitals. The fifth has none, so
    // "ORDERS.PRG" wins. The sixth has neither, and "Orders.prg" comes first in byte order because
    // 'O' is 4Fh and 'o' is 6Fh.
    const std::vector<choice_case> cases = {
        {"ORDERS.PRG", {"orders.prg"}, "orders.prg"},
        {"orders.prg", {"Orders.Prg"}, "Orders.Prg"},
        {"Orders.Prg", {"other.prg", "orders.prg", "ORDERS.BAK"}, "orders.prg"},
        {"orders.prg", {"ORDERS.PRG", "orders.prg", "Orders.prg"}, "orders.prg"},
        {"Orders.Prg", {"orders.prg", "ORDERS.PRG", "Orders.prg"}, "ORDERS.PRG"},
        {"ORDERS.PRG", {"orders.PRG", "Orders.prg", "oRders.prg"}, "Orders.prg"},
        {"ORDERS.PRG", {"ORDERS.PR", "ORDERS.PRGX", "ORDERS"}, ""},
        {"X", {}, ""},
    };
    for (const choice_case& c : cases) {
        std::vector<std::string> entries = c.entries;
        // next_permutation visits every order only when it starts from the sorted one; three
        // entries give six rounds. The empty list still gets its one round, as the loop tests at
        // its end.
        std::sort(entries.begin(), entries.end());
        do {  // the choice must not depend on the order of the listing
            std::string order;
            for (const auto& e : entries) order += e + " ";
            SCOPED_TRACE(c.wanted + " among " + order);
            entry_choice choice(c.wanted);
            for (const auto& e : entries) {
                // A true result ends the listing early, so the choice must be final by then:
                // entries behind it are not offered.
                if (choice.offer(e)) break;
            }
            // With nothing found, chosen() has to be empty as well.
            EXPECT_EQ(choice.found(), !c.chosen.empty());
            EXPECT_EQ(choice.chosen(), c.chosen);
        } while (std::next_permutation(entries.begin(), entries.end()));
    }
}

}  // namespace
}  // namespace korvat
