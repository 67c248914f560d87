#include "run/unchanged_lines_step.h"

namespace korvat {

// What this may skip, and why the bytes are the same. The loop reads a line
// (the line end dropped; NUL dropped; a CR after an LF kept), hands it to
// the rewriter and writes it with CR LF. A line that ends in CR LF and holds
// no NUL, 1Ah, CR or LF of its own loses exactly its CR LF on reading and
// gets it back on writing; the reader's plain_lines are such lines, each
// whole in the buffer. Among them, a line the rewriter gives back as it
// stands (in an Inquiry, Update or Report program one that holds none of
// the patterns whole; in a Menu one that no rule applies to) is
// changed by nothing. So the read into a string and the rewrite are both
// skipped, and such lines go over with their CR LF as they stand.
// write_lines makes the same writes as the lines written one by one, so
// even a failing disk fails at the same line. A Menu line that would make
// the rewriter read on or ask counts as one it may change: the loop takes it.
std::size_t pass_unchanged_lines(work_files& files, const unchanged_lines_of& unchanged) {
    const std::string_view lines = files.plain_program_lines();
    if (lines.empty()) return 0;
    const std::size_t length = unchanged(lines);
    if (length == 0) return 0;
    files.write_work_lines(lines.substr(0, length));
    files.skip_program_lines(length);
    return length;
}

}  // namespace korvat
