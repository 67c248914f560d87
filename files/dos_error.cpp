/*
 * Gives the fixed English text for a DOS error number. The texts are string literals, so the
 * returned view stays valid for the whole run.
 */
#include "files/dos_error.h"

namespace korvat {

std::string_view dos_error_name(dos_error error) {
    // There is no default label, so a compiler that checks enum switches can point out an
    // enumerator added without a text.
    switch (error) {
        case dos_error::illegal_function_call: return "Illegal function call";
        case dos_error::out_of_memory: return "Out of memory";
        case dos_error::bad_file_number: return "Bad file name or number";
        case dos_error::file_not_found: return "File not found";
        case dos_error::file_already_open: return "File already open";
        case dos_error::file_already_exists: return "File already exists";
        case dos_error::disk_full: return "Disk full";
        case dos_error::input_past_end: return "Input past end of file";
        case dos_error::bad_file_name: return "Bad file name";
        case dos_error::too_many_files: return "Too many files";
        case dos_error::permission_denied: return "Permission denied";
        case dos_error::rename_across_disks: return "Rename across disks";
        case dos_error::path_file_access_error: return "Path/File access error";
        case dos_error::path_not_found: return "Path not found";
        case dos_error::ambiguous_name: return "Name in two letter cases";
        case dos_error::file_changed: return "File changed";
        case dos_error::none: break;
    }
    // Reached by none, which breaks out of the switch, and by a number cast to dos_error that
    // matches no case.
    return "Unprintable error";
}

}  // namespace korvat
