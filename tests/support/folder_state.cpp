/*
 * Walks a folder and its subfolders into a map ordered by name, so that two states compare equal
 * whatever order the directories are listed in.
 */
#include "tests/support/folder_state.h"

#include "tests/support/temp_dir.h"

namespace korvat::tests {

folder_state state_of(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    folder_state state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        // Links are tested first because is_directory follows them and would record a link to a
        // folder as a directory.
        if (entry.is_symlink())
            state[name] = "-> " + fs::read_symlink(entry.path()).filename().string();
        else if (entry.is_directory())
            state[name] = "<dir>";
        else
            state[name] = file_text(entry.path());
    }
    return state;
}

}  // namespace korvat::tests
