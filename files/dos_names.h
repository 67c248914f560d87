#pragma once
// DOS file names and how they map onto a Linux directory tree.
//
// A name is split at "/" and "\"; a leading separator starts at the root. A
// drive prefix ("A:") names no drive here and fails with path_not_found.
// Every part other than "." and ".." must be a DOS name, else bad_file_name:
// a base of 1 to 8 characters and an optional extension of up to 3 behind a
// single ".", with no byte below 20h, no " + , ; < = > [ ] | :, no second
// "." and no * or ?.
// Blanks behind the base or the extension are padding, as in a DOS directory
// entry, and are dropped ("ORDERS  .PRG" is ORDERS.PRG); a blank inside a
// part is a character of the name ("AB C.PRG"). A "." with nothing behind it is dropped too ("ORDERS." is ORDERS).
//
// Bytes above 7Fh are code page 437 characters and are spelt in UTF-8 on
// disk. Parts are matched to directory entries ignoring the case of a to z
// only (see entry_choice).

#include <string>
#include <string_view>
#include <vector>

#include "files/dos_error.h"

namespace korvat {

struct dos_path {
    bool from_root = false;
    std::vector<std::string> directories;  // canonical DOS parts, "." and ".." as given
    std::string file;                      // the canonical last part
};

// Splits and checks a name. Returns none, path_not_found for a drive prefix
// or bad_file_name for a refused part (an empty part included); path is only
// filled on success.
dos_error parse_dos_name(std::string_view name, dos_path& path);

// Where the file-name part of a typed name begins: behind its last "/" or
// "\", else behind a drive prefix, else 0.
std::size_t file_part_start(std::string_view name);

// Checks one part by the DOS rules and gives it without padding blanks or a
// bare trailing ".". Returns false when the rules refuse it.
bool canonical_dos_part(std::string_view part, std::string& canonical);

// The part as it is spelt on disk: bytes above 7Fh become the UTF-8 of their
// code page 437 character, all others stay.
std::string disk_spelling(std::string_view dos_part);

// The DOS bytes of a directory entry that was found for dos_part ignoring
// case: dos_part with the letters spelt as in the entry.
std::string dos_spelling(std::string_view dos_part, std::string_view entry);

// Equal when the only differences are the case of a to z.
bool same_ignoring_case(std::string_view a, std::string_view b);

// Picks the directory entry that a wanted disk spelling denotes, from the
// entries offered one by one: the exact spelling; else the only entry that
// matches ignoring case; among several the all-capitals one; among several
// without one, the lowest in byte order (so the choice never depends on the
// order in which a directory lists its entries).
class entry_choice {
public:
    explicit entry_choice(std::string_view wanted) : wanted_(wanted) {}

    // Returns true once the exact spelling was offered: nothing can beat it.
    bool offer(std::string_view entry);

    bool found() const { return !chosen_.empty(); }
    const std::string& chosen() const { return chosen_; }

private:
    std::string wanted_;
    std::string chosen_;
    int rank_ = 0;  // 3 exact, 2 all capitals, 1 other case match
};

}  // namespace korvat
