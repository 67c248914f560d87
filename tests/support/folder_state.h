#pragma once
// Every entry under a folder, to compare a whole folder byte for byte: a
// file's bytes, "-> NAME" for a symbolic link to NAME, "<dir>" for a
// directory; names relative to the folder, with "/" between parts.

#include <filesystem>
#include <map>
#include <string>

namespace korvat::tests {

using folder_state = std::map<std::string, std::string>;

folder_state state_of(const std::filesystem::path& folder);

}  // namespace korvat::tests
