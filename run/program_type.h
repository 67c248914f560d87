#pragma once
// The kind of generated program, chosen once from the key typed at the
// type question; it selects the rewriter and the rename table.

#include <optional>
#include <string_view>

namespace korvat {

enum class program_type : char { menu = 'M', inquiry = 'I', report = 'R', update = 'U' };

// The type that a key names, the key already in capitals: "M", "I", "R" or
// "U"; none for any other key, an extended key or more than one byte.
constexpr std::optional<program_type> program_type_of_key(std::string_view key) {
    if (key.size() != 1) return std::nullopt;
    switch (key.front()) {
        case 'M': return program_type::menu;
        case 'I': return program_type::inquiry;
        case 'R': return program_type::report;
        case 'U': return program_type::update;
        default: return std::nullopt;
    }
}

}  // namespace korvat
