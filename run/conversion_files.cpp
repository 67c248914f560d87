/*
 * Keeps the reader or writer of a file in step with its handle: close() of the program file drops
 * the reader first, and finish_writing() empties the writer, syncs the file and drops the writer.
 */
#include "run/conversion_files.h"

#include <string>

#include "text/text_case.h"

namespace korvat {

opened_program_file::opened_program_file(file_system& files, unique_folder folder, file_handle handle,
                                         const file_id& id)
    : folder_(std::move(folder)), file_(files, handle), id_(id) {
    reader_.emplace(files, handle);
}

dos_error opened_program_file::close() {
    reader_.reset();
    return file_.close();
}

created_work_file::created_work_file(file_system& files, file_handle handle, const file_id& id)
    : files_(files), file_(files, handle), id_(id) {
    writer_.emplace(files, handle);
}

created_work_file::~created_work_file() {
    // A destructor can return no failure, so the result is dropped; after finish_writing() the
    // writer is gone and nothing is flushed here.
    if (writer_) (void)writer_->flush();
}

dos_error created_work_file::finish_writing() {
    if (!writer_) return dos_error::none;
    const dos_error flushed = writer_->flush();
    // Made even when the flush failed, so that what did reach the file is synced too.
    const dos_error synced = files_.sync(file_.get());
    writer_.reset();
    return failed(flushed) ? flushed : synced;
}

bool conversion::has_open(std::string_view name) const {
    const std::string upper = upper_cased(name);
    return (program.is_open() && upper == upper_cased(names.program_part)) ||
           (work && work->is_open() && upper == upper_cased(names.work_file));
}

}  // namespace korvat
