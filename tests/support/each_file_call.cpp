/*
 * Turns a file_call value into one call of the matching file_system method with small fixed
 * arguments, so that a test can loop over the calls and compare their outcomes. The handles are
 * value-initialized and not opened first, so each call stands alone, and whatever it hands back
 * besides the error is dropped.
 */
#include "tests/support/each_file_call.h"

#include <optional>
#include <string>

namespace korvat::tests {

// No default: a call added to the list is a warning here, and so an error.
dos_error make_file_call(file_system& files, file_call call) {
    const folder_handle folder{};
    const file_handle handle{};
    const file_id id;
    std::string text;
    file_handle opened{};
    file_id opened_id;
    switch (call) {
        case file_call::open_folder: {
            folder_handle made{};
            return files.open_folder("X.PRG", made, text);
        }
        // Here and in the next case no error is taken from the call, so the outcome is none
        // whatever happened.
        case file_call::close_folder: files.close_folder(folder); return dos_error::none;
        case file_call::folder_is_named: (void)files.folder_is_named(folder, ""); return dos_error::none;
        case file_call::open_for_reading: return files.open_for_reading(folder, "X.PRG", opened, text, opened_id);
        case file_call::open_for_writing: return files.open_for_writing(folder, "X.$$$", opened, opened_id);
        case file_call::read: {
            char byte = 0;
            std::size_t got = 0;
            return files.read(handle, std::span<char>(&byte, 1), got);
        }
        case file_call::write: return files.write(handle, std::string_view("x"));
        case file_call::sync: return files.sync(handle);
        case file_call::close: return files.close(handle);
        case file_call::remove: return files.remove(folder, "X.$$$", std::nullopt);
        case file_call::rename: return files.rename(folder, "X.$$$", "X.PRG", id);
        case file_call::check_file: return files.check_file(folder, "X.PRG", id);
        case file_call::check_no_case_twin: return files.check_no_case_twin(folder, "X.PRG");
        case file_call::sync_directory: return files.sync_directory(folder);
    }
    // Reached only by a value that no case names, which an enum variable can still hold.
    return dos_error::none;
}

}  // namespace korvat::tests
