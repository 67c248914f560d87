#pragma once
// The file system of this machine behind DOS names (see dos_names.h).
// Relative names start at the process's current directory; handles, of
// files and of folders, are file descriptors, opened close-on-exec, and
// every call after open_folder works on the folder's descriptor.
//
// A file opened for reading is locked while it stays open (flock, and an
// open-file-description read lock, which reaches other clients of NFS and
// SMB), as DOS holds an open file against every other program; one that
// another process holds is permission_denied, and no lock file is made. A
// file is opened for writing only when this call creates it, never through
// a link, and it is locked as well, so that a stale file that another run
// still writes is not deleted under it (file_already_open). Where a file
// system has no such locks, or keeps them to one mount, nothing of this can
// be told.
//
// Each refusal of the kernel is given as the DOS error of the same cause,
// the one the trap reports. Only regular files are opened: a directory,
// device or pipe is a path_file_access_error. A folder without room for
// another entry fails a creation with too_many_files, a full disk with
// disk_full; a rename the kernel forbids (an immutable file) is an
// illegal_function_call; a rename or deletion of a file that the file
// system keeps in place while it is open (SMB) is file_already_open.
// A file without write permission for its owner is read-only for root as
// well, as DOS's read-only attribute binds every program: it is neither
// deleted nor opened for writing (path_file_access_error). rename never
// replaces a file (see no_replace_rename.h for the one instant where a file
// system without the means leaves it open); a directory is not renamed
// (path_file_access_error).
// A lookup that fails for another reason than a missing entry, in a check of
// a file's identity, gives its own error, never file_changed.
//
// Each part written is handed to the disk at once (sync_file_range), so
// that sync waits for the last part only.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "files/file_system.h"
#include "files/no_replace_rename.h"
#include "files/system_calls.h"
#include "files/unique_fd.h"

namespace korvat {

struct folder_entry;

class posix_file_system : public file_system {
public:
    explicit posix_file_system(system_calls& calls = kernel_calls());

    [[nodiscard]] dos_error open_folder(std::string_view name, folder_handle& folder, std::string& file_name) override;
    void close_folder(folder_handle folder) override;
    [[nodiscard]] bool folder_is_named(folder_handle folder, std::string_view directory) override;
    [[nodiscard]] dos_error open_for_reading(folder_handle folder, std::string_view name, file_handle& handle,
                                             std::string& disk_name, file_id& id) override;
    [[nodiscard]] dos_error open_for_writing(folder_handle folder, std::string_view name, file_handle& handle,
                                             file_id& id) override;
    [[nodiscard]] dos_error read(file_handle handle, std::span<char> buffer, std::size_t& got) override;
    [[nodiscard]] dos_error write(file_handle handle, std::span<const char> bytes) override;
    [[nodiscard]] dos_error sync(file_handle handle) override;
    [[nodiscard]] dos_error close(file_handle handle) override;
    [[nodiscard]] dos_error remove(folder_handle folder, std::string_view name,
                                   std::optional<file_id> expected) override;
    [[nodiscard]] dos_error rename(folder_handle folder, std::string_view from, std::string_view to,
                                   const file_id& expected) override;
    [[nodiscard]] dos_error check_file(folder_handle folder, std::string_view name, const file_id& expected) override;
    [[nodiscard]] dos_error check_no_case_twin(folder_handle folder, std::string_view name) override;
    [[nodiscard]] dos_error sync_directory(folder_handle folder) override;

protected:
    // The instant between looking a name up and the call that acts on it:
    // the creation of a file, a rename, the lock of a file just opened, the
    // deletion of a stale file after the test for a run that holds it.
    // Another program may change the folder then, and each of those calls
    // stays right whatever it does. Nothing happens here; a test makes such
    // a change here, where nothing outside the call can.
    virtual void between_lookup_and_call() {}

private:
    dos_error entry_status(int folder, const std::string& entry, struct stat& status);
    dos_error open_regular_for_reading(int folder, const std::string& entry, unique_fd& file);
    dos_error create_file(int folder, const folder_entry& where, file_handle& handle, file_id& id);
    dos_error lock_program_file(int fd);
    dos_error take_program_file(int folder, const std::string& entry, int fd, file_id& id);
    bool held_by_a_run(int folder, const std::string& entry, std::optional<file_id>& probed);
    dos_error check_entry(int folder, const std::string& entry, const file_id& expected);

    system_calls& calls_;
    no_replace_rename renames_;
};

}  // namespace korvat
