#include "convert/module_rewriter.h"

#include <array>

namespace korvat {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view own_procedure = "PROCEDURE ";
constexpr std::string_view own_suffix = "00";
constexpr std::string_view filter_statement = "set filter to &filt_str";
constexpr std::string_view old_extension = ".ndx";
constexpr std::string_view new_extension = ".ntx";
constexpr std::string_view declaration = "procedure ";
constexpr std::string_view call = "do ";

// Clears the filter first, so an empty filter string no longer breaks the
// macro expansion of the original statement.
constexpr std::array<std::string_view, 3> filter_block{
    "      set filter to",
    "      if '' <> trim(filt_str)",
    "        set filter to &filt_str",
};
constexpr std::string_view filter_block_end = "      endif";

// What one pass over the line found, for the rule that applies.
struct findings {
    bool own_procedure = false;
    bool filter = false;
    std::size_t extension_at = npos;
    std::size_t entry = rename_table::npos;  // lowest entry declared or called
    bool declared = false;                   // its declaration stands in the line
    std::size_t call_at = npos;              // else: where its first "do " stands
};

bool stands_at(std::string_view line, std::size_t at, std::string_view pattern) {
    return line.substr(at).starts_with(pattern);
}

// A declaration of an entry beats its call, wherever the two stand.
void note_declaration(findings& found, std::size_t entry) {
    if (entry < found.entry || (entry == found.entry && !found.declared)) {
        found.entry = entry;
        found.declared = true;
    }
}

// Only a lower entry replaces what was found; so the first call of an entry wins.
void note_call(findings& found, std::size_t entry, std::size_t at) {
    if (entry < found.entry) {
        found.entry = entry;
        found.declared = false;
        found.call_at = at;
    }
}

// Each pattern of the rules starts with its own byte, so one pass that looks
// only where such a byte stands finds them all. Rule 1 beats everything and
// ends the pass; once rule 2 or 3 has matched, the names no longer matter.
findings scan_line(std::string_view line, const rename_table& table, std::string_view name_stem) {
    findings found;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool names_matter = !found.filter && found.extension_at == npos;
        switch (line[i]) {
            case 'P':
                if (stands_at(line, i, own_procedure) && stands_at(line, i + own_procedure.size(), name_stem)) {
                    found.own_procedure = true;
                    return found;
                }
                break;
            case 's':
                if (!found.filter && stands_at(line, i, filter_statement)) found.filter = true;
                break;
            case '.':
                if (found.extension_at == npos && stands_at(line, i, old_extension)) found.extension_at = i;
                break;
            case 'p':
                if (names_matter && stands_at(line, i, declaration))
                    note_declaration(found, table.first_entry_at(line.substr(i + declaration.size())));
                break;
            case 'd':
                if (names_matter && stands_at(line, i, call))
                    note_call(found, table.first_entry_at(line.substr(i + call.size())), i);
                break;
            default: break;
        }
    }
    return found;
}

void rename(std::string& line, const findings& found, const rename_table& table) {
    const rename_entry& entry = table.entries()[found.entry];
    if (found.declared) {
        line.assign(declaration).append(entry.new_name);
        return;
    }
    line.replace(found.call_at + call.size(), entry.generic_name.size(), entry.new_name);
}

}  // namespace

std::span<const std::string_view> rewrite_module_line(std::string& current_line, const rename_table& table,
                                                      std::string_view name_stem) {
    const findings found = scan_line(current_line, table, name_stem);
    if (found.own_procedure) {
        current_line.assign(own_procedure).append(name_stem).append(own_suffix);
    } else if (found.filter) {
        current_line.assign(filter_block_end);
        return filter_block;
    } else if (found.extension_at != npos) {
        current_line.replace(found.extension_at, old_extension.size(), new_extension);
    } else if (found.entry != rename_table::npos) {
        rename(current_line, found, table);
    }
    return {};
}

}  // namespace korvat
