#pragma once
// The line loop of one conversion: while the program file has a line left,
// read it, hand it to the rewriter of the program's type, which may read on
// and write ahead, then write what it made of the line to the work file.
//
// Its fast step: the reader offers the whole lines at its position that end
// in CR LF and hold no NUL, 1Ah, CR or LF of their own. Such a line loses
// exactly its CR LF when read and gets it back when written, so the lines
// between those a rule changes go from the read buffer to the write buffer
// in one copy, and a changed line is matched where it stands in the read
// buffer and written in parts, with the same bytes the loop would write.
// Lines that end in a lone CR and hold no LF, NUL or 1Ah are offered in
// runs too: a module program's lines go out with CR LF, copied line by line
// but never read into a string.

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "convert/menu_rewriter.h"
#include "convert/module_rewriter.h"
#include "run/line_rewriter.h"

namespace korvat {

// What the loop reads from and writes to: the run's work_files, or in the
// tests and benchmarks a reader and writer of their own.
template <typename files_type>
concept line_loop_files = requires(files_type& files, std::string& line, std::string_view text,
                                   std::span<const std::string_view> parts, std::size_t length) {
    { files.program_file_ended() } -> std::convertible_to<bool>;
    files.read_program_line(line);
    { files.plain_program_lines() } -> std::convertible_to<std::string_view>;
    { files.plain_program_cr_lines() } -> std::convertible_to<std::string_view>;
    files.skip_program_lines(length);
    files.write_work_line(text);
    files.write_work_line(parts);
    files.write_work_lines(text);
    files.write_work_cr_lines(text);
};

// How the lines of a run end: in CR LF, or in a lone CR.
enum class run_line_ends { cr_lf, cr };

// Each rewriter writes the line it was given, and what goes ahead of it.
template <line_loop_files files_type>
void rewrite_and_write(std::string_view line, const module_rewriter& rewriter, files_type& files,
                       std::size_t from = 0) {
    const module_line_text text = module_line_rewrite(line, *rewriter.table, rewriter.name_stem, from);
    for (std::string_view ahead : text.ahead) files.write_work_line(ahead);
    if (text.count == 1)
        files.write_work_line(text.parts[0]);
    else
        files.write_work_line(text.line_parts());
}

template <line_loop_files files_type>
void rewrite_and_write(std::string& current_line, const menu_rewriter& rewriter, files_type& files) {
    rewrite_menu_line(current_line, *rewriter.io);
    files.write_work_line(current_line);
}

// The plain lines of a module program: each line that holds a pattern
// whole is rewritten, and the lines between them go out as they stand.
// The search for the next such line goes on from the one before, and the
// match in that line begins at the pattern the search stopped at.
template <run_line_ends ends, line_loop_files files_type>
void convert_plain_lines(files_type& files, const module_rewriter& rewriter, std::string_view lines) {
    constexpr char last_byte = ends == run_line_ends::cr_lf ? '\n' : '\r';
    constexpr std::size_t line_end_size = ends == run_line_ends::cr_lf ? 2 : 1;
    auto write_unchanged = [&](std::string_view unchanged) {
        if constexpr (ends == run_line_ends::cr_lf)
            files.write_work_lines(unchanged);
        else
            files.write_work_cr_lines(unchanged);
    };
    std::size_t done = 0;
    for (;;) {
        const changed_line changed = module_changed_line(lines, done, rewriter.name_stem, last_byte);
        if (changed.start == std::string_view::npos) break;
        const std::size_t end = lines.find(last_byte, changed.place) + 1;
        if (changed.start > done) write_unchanged(lines.substr(done, changed.start - done));
        rewrite_and_write(lines.substr(changed.start, end - line_end_size - changed.start), rewriter, files,
                          changed.place - changed.start);
        done = end;
    }
    if (done < lines.size()) write_unchanged(lines.substr(done));
    files.skip_program_lines(lines.size());
}

// A Menu program's lines go by the fast step in CR LF runs only, each up
// to the first line its rewriter may change: it reads on and asks.
template <run_line_ends ends, line_loop_files files_type>
void convert_plain_lines(files_type& files, const menu_rewriter&, std::string_view lines) {
    static_assert(ends == run_line_ends::cr_lf, "a Menu program's runs end in CR LF");
    const std::size_t length = menu_unchanged_lines(lines);
    if (length == 0) return;
    files.write_work_lines(lines.substr(0, length));
    files.skip_program_lines(length);
}

// The loop of one rewriter: each kind gets a loop of its own, so a line
// costs no look at which rewriter converts it.
template <line_loop_files files_type, typename rewriter_type, typename between_lines_type>
void convert_lines_by(files_type& files, const rewriter_type& rewriter, std::string& current_line,
                      between_lines_type& between_lines) {
    while (!files.program_file_ended()) {
        between_lines();
        if (const std::string_view lines = files.plain_program_lines(); !lines.empty()) {
            convert_plain_lines<run_line_ends::cr_lf>(files, rewriter, lines);
            if (files.program_file_ended()) break;
        } else if constexpr (std::is_same_v<rewriter_type, module_rewriter>) {
            if (const std::string_view cr_lines = files.plain_program_cr_lines(); !cr_lines.empty()) {
                convert_plain_lines<run_line_ends::cr>(files, rewriter, cr_lines);
                if (files.program_file_ended()) break;
            }
        }
        files.read_program_line(current_line);
        rewrite_and_write(current_line, rewriter, files);
    }
}

// between_lines() runs before each line, or each run of lines: the run
// draws the screen there now and then.
template <line_loop_files files_type, typename between_lines_type>
void convert_program_lines(files_type& files, const line_rewriter& rewriter, std::string& current_line,
                           between_lines_type between_lines) {
    std::visit([&](const auto& of_type) { convert_lines_by(files, of_type, current_line, between_lines); }, rewriter);
}

template <line_loop_files files_type>
void convert_program_lines(files_type& files, const line_rewriter& rewriter, std::string& current_line) {
    convert_program_lines(files, rewriter, current_line, [] {});
}

}  // namespace korvat
