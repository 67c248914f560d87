#include "convert/menu_rewriter.h"

#include "convert/unchanged_lines.h"

namespace korvat {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view loop_end = "enddo";
constexpr std::string_view file_test = "if file";
constexpr std::string_view else_branch = "else";
constexpr std::string_view procedure_file = "set procedure to ";
constexpr std::string_view call = "do ";
constexpr std::string_view procedure_suffix = "00";
// Procedure names of a converted program are cut to six characters.
constexpr std::size_t called_name_length = 6;
// The "else" line and the three after it make up the branch that is dropped.
constexpr int else_branch_reads = 4;
// A byte pair of "if file" and one of "else": a line without either is
// left as it is.
constexpr pair_search<2> rule_anchors{{{{'f', 'i'}, {'l', 's'}}}};

bool contains(std::string_view line, std::string_view pattern) { return line.find(pattern) != npos; }

// 1-based position of pattern in line, 0 when it is missing: the offsets
// below count from there, so a missing pattern still cuts at a fixed column.
std::size_t position_of(std::string_view line, std::string_view pattern) {
    const std::size_t at = line.find(pattern);
    return at == npos ? 0 : at + 1;
}

// The six characters behind "set procedure to "; fewer where the line ends.
std::string_view called_name(std::string_view line) {
    const std::size_t start = position_of(line, procedure_file) + procedure_file.size() - 1;
    return start < line.size() ? line.substr(start, called_name_length) : std::string_view{};
}

bool is_kind_answer(std::string_view answer) {
    return answer == "M" || answer == "m" || answer == "P" || answer == "p";
}

// Asks once and reads answers until one names a kind; true for a Menu program.
bool ask_is_menu(std::string_view name, menu_io& io) {
    std::string question;
    question.append("Is ").append(name).append(" a (M)enu program or a (P)rocedure");
    io.show_question(question);
    std::string answer = io.read_answer();
    while (!is_kind_answer(answer)) answer = io.read_answer();
    return answer == "M" || answer == "m";
}

// Keeps the line up to the sixth character behind "do " and appends "00".
void call_as_procedure(std::string& line) {
    const std::size_t keep = position_of(line, call) + call.size() - 1 + called_name_length;
    if (keep < line.size()) line.resize(keep);
    line.append(procedure_suffix);
}

// The file test is dropped; the set procedure line goes or stays on the
// user's word. Reads past the end leave the line as it was.
void rewrite_file_test(std::string& current_line, menu_io& io) {
    io.read_line(current_line);
    if (ask_is_menu(called_name(current_line), io)) {
        io.read_line(current_line);
        return;
    }
    io.write_line(current_line);
    io.read_line(current_line);
    call_as_procedure(current_line);
}

}  // namespace

bool menu_line_may_change(std::string_view line) {
    return !contains(line, loop_end) && (contains(line, file_test) || contains(line, else_branch));
}

void rewrite_menu_line(std::string& current_line, menu_io& io) {
    if (contains(current_line, loop_end)) return;
    if (contains(current_line, file_test)) {
        rewrite_file_test(current_line, io);
    } else if (contains(current_line, else_branch)) {
        for (int i = 0; i < else_branch_reads; ++i) io.read_line(current_line);
    }
}

std::size_t menu_unchanged_lines(std::string_view lines) {
    return unchanged_lines_length(lines, rule_anchors, menu_line_may_change);
}

}  // namespace korvat
