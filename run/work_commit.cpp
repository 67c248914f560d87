#include "run/work_commit.h"

#include <string>
#include <string_view>

namespace korvat {
namespace {

class commit_of {
public:
    commit_of(trapping_file_system& files, conversion& done) : files_(files), done_(done), names_(done.names) {}

    conversion_outcome commit();
    conversion_outcome discard();

private:
    // Whether the program file's or the work file's name still holds that
    // file: none, file_changed, or the error of a lookup that failed.
    dos_error program_file_check(std::string_view name);
    dos_error work_file_check(std::string_view name);
    bool program_file_in_place(std::string_view name) { return !failed(program_file_check(name)); }
    bool work_file_in_place(std::string_view name) { return !failed(work_file_check(name)); }
    conversion_outcome failure_as_found(dos_error failure, std::string_view changed);
    conversion_outcome check_failure(dos_error failure, std::string_view name);
    dos_error rename_closing_if_held(std::string_view from, std::string_view to, const file_id& id, bool program_file);
    conversion_outcome rename_failure(dos_error failure, std::string_view from, std::string_view to);
    conversion_outcome finish_commit();

    trapping_file_system& files_;
    conversion& done_;
    const conversion_names& names_;
};

dos_error commit_of::program_file_check(std::string_view name) {
    return files_.check_file(done_.program.folder(), name, done_.program.id());
}

dos_error commit_of::work_file_check(std::string_view name) {
    // No work file of this conversion's, or no longer: nothing to look for.
    if (!done_.work) return dos_error::bad_file_number;
    return files_.check_file(done_.program.folder(), name, done_.work->id());
}

// A failed conversion, and where its texts are as the files say now;
// changed names a file that another program replaced or removed under it.
// The files are named with the typed directory while it still leads to
// the folder.
conversion_outcome commit_of::failure_as_found(dos_error failure, std::string_view changed) {
    done_.failure.keep(failure);
    conversion_outcome outcome = done_.failure.outcome();
    const std::string& directory = names_.directory;
    const bool folder_moved = !directory.empty() && !files_.folder_is_named(done_.program.folder(), directory);
    const auto shown = [&](std::string_view name) { return (folder_moved ? "" : directory) + std::string(name); };
    if (!changed.empty()) outcome.notes.push_back("Another program replaced or removed " + shown(changed) + ".");
    if (folder_moved) outcome.notes.push_back("The names below are in the folder that was " + directory + ".");
    if (program_file_in_place(names_.program_part))
        outcome.original = shown(names_.program_part);
    else if (program_file_in_place(names_.backup_file))
        outcome.original = shown(names_.backup_file);
    if (work_file_in_place(names_.work_file))
        outcome.converted = shown(names_.work_file);
    else if (work_file_in_place(names_.program_on_disk))
        outcome.converted = shown(names_.program_on_disk);
    return outcome;
}

// A failed check: file_changed names the file that another program
// replaced or removed; any other error is the file system's own.
conversion_outcome commit_of::check_failure(dos_error failure, std::string_view name) {
    return failure_as_found(failure, failure == dos_error::file_changed ? name : "");
}

// The renames are done: the folder's entries go to the disk, and the names
// must hold what the renames put there.
conversion_outcome commit_of::finish_commit() {
    if (const dos_error error = files_.sync_directory(done_.program.folder()); failed(error))
        return failure_as_found(error, "");
    if (const dos_error error = work_file_check(names_.program_on_disk); failed(error))
        return check_failure(error, names_.program_on_disk);
    if (const dos_error error = program_file_check(names_.backup_file); failed(error))
        return check_failure(error, names_.backup_file);
    return {};
}

// A file system that keeps an open file in place (SMB, as DOS and Windows
// do) refuses the rename with file_already_open: the file is closed, and
// the rename, which checks the file's identity just before it, is made
// again. Another program that opens the file in between keeps it in place
// the same way, and the rename fails then.
dos_error commit_of::rename_closing_if_held(std::string_view from, std::string_view to, const file_id& id,
                                            bool program_file) {
    const folder_handle folder = done_.program.folder();
    const dos_error error = files_.rename(folder, from, to, id);
    if (error != dos_error::file_already_open) return error;
    if (program_file)
        (void)done_.program.close();  // its failure changes nothing of the rename
    else if (const dos_error closed = done_.work->close(); failed(closed))
        return closed;
    return files_.rename(folder, from, to, id);
}

// A rename that failed: a refusal of the file system's, or a file that
// another program keeps open, is told with the file it concerns; a file
// another program changed is named as such.
conversion_outcome commit_of::rename_failure(dos_error failure, std::string_view from, std::string_view to) {
    if (failure == dos_error::illegal_function_call)
        done_.failure.note("The file system refused the rename to " + names_.directory + std::string(to) + ".");
    if (failure == dos_error::file_already_open)
        done_.failure.note("Another program has " + names_.directory + std::string(from) + " open.");
    return check_failure(failure, from);
}

// The original leaves its name only while both files are still this
// conversion's; each rename checks its own file once more as it is made.
conversion_outcome commit_of::commit() {
    conversion_outcome outcome;
    if (const dos_error error = program_file_check(names_.program_part); failed(error))
        outcome = check_failure(error, names_.program_part);
    else if (const dos_error work_error = work_file_check(names_.work_file); failed(work_error))
        outcome = check_failure(work_error, names_.work_file);
    else if (const dos_error first =
                 rename_closing_if_held(names_.program_part, names_.backup_file, done_.program.id(), true);
             failed(first))
        outcome = rename_failure(first, names_.program_part, names_.backup_file);
    else if (const dos_error second =
                 rename_closing_if_held(names_.work_file, names_.program_on_disk, done_.work->id(), false);
             failed(second))
        outcome = rename_failure(second, names_.work_file, names_.program_on_disk);
    else
        outcome = finish_commit();
    if (done_.work) {
        if (const dos_error error = done_.work->close(); failed(error) && outcome.committed())
            outcome = failure_as_found(error, "");
    }
    return outcome;
}

// The incomplete work file is deleted only while it is still this
// conversion's own; a file another program put under its name stays. What
// is left of the work file is never named as holding the converted text.
conversion_outcome commit_of::discard() {
    std::string_view changed;
    if (done_.work) {
        const folder_handle folder = done_.program.folder();
        dos_error removed = files_.remove(folder, names_.work_file, done_.work->id());
        // Where an open file cannot be deleted, the work file is closed first.
        if (removed == dos_error::file_already_open) {
            (void)done_.work->close();
            removed = files_.remove(folder, names_.work_file, done_.work->id());
        }
        if (removed == dos_error::file_changed)
            changed = names_.work_file;
        else if (failed(removed) && work_file_in_place(names_.work_file))
            done_.failure.note("The incomplete " + names_.directory + names_.work_file + " could not be deleted.");
    }
    done_.work.reset();  // closed, if it is still open: the conversion has failed already
    return failure_as_found(done_.failure.first(), changed);
}

}  // namespace

conversion_outcome commit_conversion(trapping_file_system& files, conversion& done) {
    commit_of commit(files, done);
    return done.failure.happened() ? commit.discard() : commit.commit();
}

}  // namespace korvat
