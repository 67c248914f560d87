/*
 * Checks typed DOS names and maps them to and from the spelling of directory entries.
 * parse_dos_name cuts a name at its separators and passes its parts through canonical_dos_part,
 * which checks base and extension separately. disk_spelling then gives the form to look for on
 * disk, entry_choice picks among the entries offered for it, and dos_spelling carries the letter
 * case of the entry found back into DOS bytes.
 */
#include "files/dos_names.h"

#include "text/cp437.h"
#include "text/text_case.h"

namespace korvat {

namespace {

constexpr std::string_view refused_characters = "\"+,;<=>[]|:*?.";

bool is_separator(char c) { return c == '/' || c == '\\'; }

// One of base or extension: drop its padding, then check what is left.
bool canonical_field(std::string_view field, std::size_t longest, std::string& out) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // Measured after the padding is gone, so a base of six letters and three blanks passes the
    // limit of 8.
    if (field.size() > longest) return false;
    for (char c : field) {
        // Without the cast, a byte above 7Fh would be negative where char is signed and would be
        // refused as a control character.
        if (static_cast<unsigned char>(c) < 0x20 || refused_characters.find(c) != std::string_view::npos) return false;
    }
    out.append(field);
    return true;
}

bool all_capitals(std::string_view name) {
    for (char c : name) {
        if (is_small_letter(c)) return false;
    }
    return true;
}

}  // namespace

std::size_t file_part_start(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos) return separator + 1;
    return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

bool canonical_dos_part(std::string_view part, std::string& canonical) {
    std::string result;
    const std::size_t dot = part.find('.');
    std::string_view base = part.substr(0, dot);
    // An empty base is refused, which covers an empty part, ".", ".." and ".PRG".
    if (!canonical_field(base, 8, result) || result.empty()) return false;
    if (dot != std::string_view::npos) {
        std::string extension;
        if (!canonical_field(part.substr(dot + 1), 3, extension)) return false;
        if (!extension.empty()) result += "." + extension;
    }
    canonical = std::move(result);
    return true;
}

dos_error parse_dos_name(std::string_view name, dos_path& path) {
    // Only a letter before the colon counts as a drive. "1:X" goes on to the part check, where the
    // colon makes it bad_file_name.
    if (name.size() >= 2 && name[1] == ':' && upper_case(name[0]) >= 'A' && upper_case(name[0]) <= 'Z')
        return dos_error::path_not_found;
    dos_path result;
    result.from_root = !name.empty() && is_separator(name.front());
    if (result.from_root) name.remove_prefix(1);
    // "\DATA\X.PRG" sets from_root, adds DATA to the directories and ends with X.PRG as the file.
    // A doubled or trailing separator leaves an empty part, which is refused.
    for (;;) {
        std::size_t end = 0;
        while (end < name.size() && !is_separator(name[end])) ++end;
        std::string_view part = name.substr(0, end);
        const bool last = end == name.size();
        // Built in place rather than assigned from part: g++ 12 warns
        // wrongly about an overlapping copy when the view is assigned here.
        std::string canonical;
        // As the last part, "." and ".." fall through to the DOS check and fail, since a file must
        // be named.
        if (!last && (part == "." || part == "..")) {
            canonical.append(part.size(), '.');
        } else if (!canonical_dos_part(part, canonical)) {
            return dos_error::bad_file_name;
        }
        if (last) {
            result.file = std::move(canonical);
            break;
        }
        result.directories.push_back(std::move(canonical));
        name.remove_prefix(end + 1);
    }
    path = std::move(result);
    return dos_error::none;
}

std::string disk_spelling(std::string_view dos_part) {
    std::string out;
    out.reserve(dos_part.size());
    for (char c : dos_part) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.append(cp437_glyph(byte));
        }
    }
    return out;
}

std::string dos_spelling(std::string_view dos_part, std::string_view entry) {
    std::string out(dos_part);
    std::size_t at = 0;  // position in entry
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            if (at < entry.size()) c = entry[at];
            ++at;
        } else {
            // One DOS byte can be several bytes in the entry, so the two positions drift apart.
            // With byte 80h, two bytes in UTF-8, the next letter is read from entry[2].
            at += cp437_glyph(byte).size();
        }
    }
    return out;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper_case(a[i]) != upper_case(b[i])) return false;
    }
    return true;
}

bool entry_choice::offer(std::string_view entry) {
    if (rank_ == 3) return true;
    if (entry == wanted_) {
        chosen_ = entry;
        rank_ = 3;
        return true;
    }
    if (!same_ignoring_case(entry, wanted_)) return false;
    const int rank = all_capitals(entry) ? 2 : 1;
    // The first match always wins over rank 0. Between "aB" and "Ab", equal in rank, "Ab" is kept
    // whichever comes first, as "A" sorts before "a".
    if (rank > rank_ || (rank == rank_ && entry < chosen_)) {
        chosen_ = entry;
        rank_ = rank;
    }
    return false;
}

}  // namespace korvat
