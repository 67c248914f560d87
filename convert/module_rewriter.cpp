#include "convert/module_rewriter.h"

#include <algorithm>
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

// The lowest entry of the table that the line declares or calls.
struct name_match {
    std::size_t entry = rename_table::npos;
    bool declared = false;       // its declaration stands in the line
    std::size_t call_at = npos;  // else: where its first "do " stands
};

// Patterns are searched with find, which skips to their first byte with
// memchr; that costs less than looking at every byte of the line once.
bool has_own_procedure(std::string_view line, std::string_view name_stem) {
    for (std::size_t at = line.find(own_procedure); at != npos; at = line.find(own_procedure, at + 1)) {
        if (line.substr(at + own_procedure.size()).starts_with(name_stem)) return true;
    }
    return false;
}

// Every entry is tested, declaration before call, in the table's order; the
// same result comes from the places where "procedure " and "do " stand,
// each place asking the table once which name begins there. A declaration
// of an entry beats its call, and only the first call of an entry counts.
name_match find_name(std::string_view line, const rename_table& table) {
    name_match found;
    for (std::size_t at = line.find(declaration); at != npos; at = line.find(declaration, at + 1)) {
        found.entry = std::min(found.entry, table.first_entry_at(line.substr(at + declaration.size())));
    }
    found.declared = found.entry != rename_table::npos;
    for (std::size_t at = line.find(call); at != npos; at = line.find(call, at + 1)) {
        const std::size_t entry = table.first_entry_at(line.substr(at + call.size()));
        if (entry < found.entry) found = {entry, false, at};
    }
    return found;
}

void rename(std::string& line, const name_match& found, const rename_table& table) {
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
    const std::string_view line = current_line;
    if (has_own_procedure(line, name_stem)) {
        current_line.assign(own_procedure).append(name_stem).append(own_suffix);
        return {};
    }
    if (line.find(filter_statement) != npos) {
        current_line.assign(filter_block_end);
        return filter_block;
    }
    if (const std::size_t at = line.find(old_extension); at != npos) {
        current_line.replace(at, old_extension.size(), new_extension);
        return {};
    }
    if (const name_match found = find_name(line, table); found.entry != rename_table::npos) {
        rename(current_line, found, table);
    }
    return {};
}

}  // namespace korvat
