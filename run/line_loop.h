#pragma once
// The line loop of one conversion: while the program file has a line left,
// read it into current_line, hand it to the rewriter of the program's type,
// which may read on and write ahead, then write current_line to the work
// file.
//
// Its one fast step: the reader offers the whole lines at its position that
// end in CR LF and hold no NUL, 1Ah, CR or LF of their own. Such a line
// loses exactly its CR LF when read and gets it back when written, so those
// of them that the rewriter leaves as they stand go from the read buffer to
// the write buffer in one copy, with the same writes the loop would make.
//
// files is the work_files of the run, or in the tests and benchmarks
// anything with the same program_file_ended, read_program_line,
// plain_program_lines, skip_program_lines, write_work_line and
// write_work_lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "convert/menu_rewriter.h"
#include "convert/module_rewriter.h"
#include "run/line_rewriter.h"

namespace korvat {

inline std::size_t unchanged_lines(const module_rewriter& rewriter, std::string_view lines) {
    return module_unchanged_lines(lines, rewriter.name_stem);
}

inline std::size_t unchanged_lines(const menu_rewriter&, std::string_view lines) { return menu_unchanged_lines(lines); }

template <typename files_type>
void rewrite_line(std::string& current_line, const module_rewriter& rewriter, files_type& files) {
    for (std::string_view ahead : rewrite_module_line(current_line, *rewriter.table, rewriter.name_stem))
        files.write_work_line(ahead);
}

template <typename files_type>
void rewrite_line(std::string& current_line, const menu_rewriter& rewriter, files_type&) {
    rewrite_menu_line(current_line, *rewriter.io);
}

template <typename files_type, typename rewriter_type>
void pass_unchanged_lines(files_type& files, const rewriter_type& rewriter) {
    const std::string_view lines = files.plain_program_lines();
    if (lines.empty()) return;
    const std::size_t length = unchanged_lines(rewriter, lines);
    if (length == 0) return;
    files.write_work_lines(lines.substr(0, length));
    files.skip_program_lines(length);
}

// The loop of one rewriter: each kind gets a loop of its own, so a line
// costs no look at which rewriter converts it.
template <typename files_type, typename rewriter_type, typename between_lines_type>
void convert_lines_by(files_type& files, const rewriter_type& rewriter, std::string& current_line,
                      between_lines_type& between_lines) {
    while (!files.program_file_ended()) {
        between_lines();
        pass_unchanged_lines(files, rewriter);
        if (files.program_file_ended()) break;
        files.read_program_line(current_line);
        rewrite_line(current_line, rewriter, files);
        files.write_work_line(current_line);
    }
}

// between_lines() runs before each line, or each run of lines: the run
// draws the screen there now and then.
template <typename files_type, typename between_lines_type>
void convert_program_lines(files_type& files, const line_rewriter& rewriter, std::string& current_line,
                           between_lines_type between_lines) {
    std::visit([&](const auto& of_type) { convert_lines_by(files, of_type, current_line, between_lines); }, rewriter);
}

template <typename files_type>
void convert_program_lines(files_type& files, const line_rewriter& rewriter, std::string& current_line) {
    convert_program_lines(files, rewriter, current_line, [] {});
}

}  // namespace korvat
