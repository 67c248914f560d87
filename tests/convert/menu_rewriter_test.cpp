// Menu rules played as whole dialogues: a program, the answers typed, and
// what reaches the work file and the screen.

#include "convert/menu_rewriter.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/line_loop.h"
#include "tests/support/crlf_lines.h"

namespace korvat {
namespace {

using lines = std::vector<std::string>;

// A type of its own, so that a test can tell a script that is too short from other failures.
// Refused answers are read again, so without this exception a missing answer could never end the
// dialogue.
struct answers_exhausted : std::runtime_error {
    answers_exhausted() : std::runtime_error("the menu rewriter wanted more answers than the test typed") {}
};

// The program, the work file and the screen in memory, taken by the line
// loop of the run as its files: every line it has not consumed is handed
// to the rewriter, then written, and runs of lines no rule touches go
// over in one copy.
class fake_menu_io : public menu_io {
public:
    // Every line gets its CR LF, the last one too; read_program_line relies on that when it
    // searches for the next line end.
    fake_menu_io(const lines& program, lines answers) : answers_(std::move(answers)) {
        for (const std::string& line : program) (text_ += line) += "\r\n";
    }

    // The rewriter reads ahead through the same position the line loop uses, so a line it takes
    // for a block is not handed out again by the loop.
    bool read_line(std::string& line) override { return read_program_line(line); }
    void write_line(std::string_view line) override { work_.emplace_back(line); }
    void show_question(std::string_view question) override { questions_.emplace_back(question); }
    std::string read_answer() override {
        // The check comes before the index, so asking once too often throws instead of reading
        // past the end of the answers.
        if (next_answer_ == answers_.size()) throw answers_exhausted();
        return answers_[next_answer_++];
    }

    bool program_file_ended() const { return position_ == text_.size(); }
    // At the end of the program it returns false and leaves the caller's line as it was. The cases
    // of blocks cut short see this: the last line read turns up again in place of the missing one.
    bool read_program_line(std::string& line) {
        if (program_file_ended()) return false;
        const std::size_t end = text_.find("\r\n", position_);
        line = text_.substr(position_, end - position_);
        position_ = end + 2;
        return true;
    }
    // The lines of the test hold no CR or LF of their own.
    std::string_view plain_program_lines() const { return std::string_view(text_).substr(position_); }
    // Always empty, so the loop gets no run of lines ending in CR alone; write_work_cr_lines
    // throws should it write one all the same.
    std::string_view plain_program_cr_lines() const { return {}; }
    // The length counts bytes, line ends included, and has to stop at a line's start, or the next
    // read would begin in the middle of a line.
    void skip_program_lines(std::size_t length) { position_ += length; }
    void write_work_line(std::string_view text) { write_line(text); }
    // The parts make up one line, so they are joined first; written singly they would count as
    // several lines in the work file.
    void write_work_line(std::span<const std::string_view> parts) {
        std::string line;
        for (std::string_view part : parts) line += part;
        write_line(line);
    }
    // A run copied in one go is split again, so the expected work lines are the same whether a
    // line went over alone or in a run.
    void write_work_lines(std::string_view run) {
        for (std::string_view line : tests::crlf_lines(run)) write_line(line);
    }
    void write_work_cr_lines(std::string_view) { throw std::logic_error("the test's lines end in CR LF"); }

    // The one object serves as the loop's files and as the rewriter's dialogue, which is what
    // makes both share one reading position.
    void convert() {
        std::string current_line;
        convert_program_lines(*this, menu_line_rewriter(*this), current_line);
    }

    const lines& work() const { return work_; }
    const lines& questions() const { return questions_; }
    std::size_t answers_left() const { return answers_.size() - next_answer_; }

private:
    std::string text_;
    // Byte offset in text_ of the next line not yet read; it stands at a line's start or at the
    // end of the text.
    std::size_t position_ = 0;
    lines answers_, work_, questions_;
    std::size_t next_answer_ = 0;
};

struct dialogue {
    std::string_view name;
    lines program;
    lines answers;
    lines work;
    lines questions;
};

// The last check catches answers that were typed but never asked for, which the work lines alone
// might not show.
void expect_dialogues(const std::vector<dialogue>& dialogues) {
    for (const dialogue& d : dialogues) {
        SCOPED_TRACE(d.name);
        fake_menu_io io(d.program, d.answers);
        io.convert();
        EXPECT_EQ(io.work(), d.work);
        EXPECT_EQ(io.questions(), d.questions);
        EXPECT_EQ(io.answers_left(), 0u);
    }
}

const lines menu_excerpt{
    "do case",
    "   case choice = 1",
    "      if file('CUSTINQ.PRG')",
    "         set procedure to CUSTINQ",
    "         do CUSTINQ",
    "      else",
    "         wait 'CUSTINQ not found'",
    "         clear",
    "      endif",
    "   case choice = 2",
};
// The question names only the first six characters of CUSTINQ.
const std::string custin_question = "Is CUSTIN a (M)enu program or a (P)rocedure";

TEST(menu_rewriter, worked_example_with_each_answer) {
    // Answer P keeps the set procedure line and cuts the call to six characters plus 00. Either
    // answer drops the if file line, and the else line with the three lines after it.
    const lines as_procedure{"do case", "   case choice = 1", "         set procedure to CUSTINQ",
                             "         do CUSTIN00", "   case choice = 2"};
    // Answer M drops the set procedure line and leaves the call with its full name.
    const lines as_menu{"do case", "   case choice = 1", "         do CUSTINQ", "   case choice = 2"};
    expect_dialogues({
        {"P", menu_excerpt, {"P"}, as_procedure, {custin_question}},
        {"p", menu_excerpt, {"p"}, as_procedure, {custin_question}},
        {"M", menu_excerpt, {"M"}, as_menu, {custin_question}},
        {"m", menu_excerpt, {"m"}, as_menu, {custin_question}},
        // Refused answers are read again; the question stays as it was shown.
        {"refused, then P", menu_excerpt, {"Menu", "MP", "", " P", "P ", "p"}, as_procedure, {custin_question}},
        {"refused, then M", menu_excerpt, {"Procedure", "x", "m"}, as_menu, {custin_question}},
    });
}

// The name asked about comes from the set procedure line, not from the file name in the if. Each
// block takes its own answer, and P also loses the " with 1" behind the cut name.
TEST(menu_rewriter, one_question_for_each_called_program) {
    const lines program{"if file('A.PRG')",
                        "  set procedure to ALPHA",
                        "  do ALPHA",
                        "if file('B.PRG')",
                        "  set procedure to BETAPROG",
                        "  do BETAPROG with 1",
                        "return"};
    expect_dialogues({{"two blocks",
                       program,
                       {"M", "P"},
                       {"  do ALPHA", "  set procedure to BETAPROG", "  do BETAPR00", "return"},
                       {"Is ALPHA a (M)enu program or a (P)rocedure", "Is BETAPR a (M)enu program or a (P)rocedure"}}});
}

// An else anywhere in a line drops that line and the next three, then writes the fourth without
// testing it, so "else again" survives there.
TEST(menu_rewriter, patterns_are_found_anywhere_in_their_exact_case) {
    expect_dialogues({
        {"enddo beats the other rules", {"enddo && if file else", "x"}, {}, {"enddo && if file else", "x"}, {}},
        {"upper case is not found",
         {"IF FILE('A.PRG')", "ELSE", "SET PROCEDURE TO A"},
         {},
         {"IF FILE('A.PRG')", "ELSE", "SET PROCEDURE TO A"},
         {}},
        {"else inside a word", {"elsewhere", "a", "b", "c", "d"}, {}, {"d"}, {}},
        {"else inside a text", {"? 'nothing else'", "a", "b", "c", "d", "e"}, {}, {"d", "e"}, {}},
        {"fourth line after else is not tested",
         {"else", "a", "b", "c", "else again", "z"},
         {},
         {"else again", "z"},
         {}},
        {"module rules do not apply",
         {"PROCEDURE MAINMENU", "use x.ndx", "set filter to &filt_str", "do addrec"},
         {},
         {"PROCEDURE MAINMENU", "use x.ndx", "set filter to &filt_str", "do addrec"},
         {}},
    });
}

// The cut counts characters, not words: "ABC with x" gives "ABC wi". A call line without "do "
// keeps its first eight characters, so "call CUSTINQ now" becomes "call CUS00".
TEST(menu_rewriter, called_name_and_call_are_cut_to_six_characters) {
    expect_dialogues({
        {"long name",
         {"if file('X')", "set procedure to CUSTOMER", "do CUSTOMER"},
         {"P"},
         {"set procedure to CUSTOMER", "do CUSTOM00"},
         {"Is CUSTOM a (M)enu program or a (P)rocedure"}},
        {"short name with more text",
         {"if file('X')", "set procedure to ABC with x", "do ABC with x"},
         {"P"},
         {"set procedure to ABC with x", "do ABC wi00"},
         {"Is ABC wi a (M)enu program or a (P)rocedure"}},
        {"short name at the line end",
         {"if file('X')", "set procedure to ABC", "   do ABC"},
         {"P"},
         {"set procedure to ABC", "   do ABC00"},
         {"Is ABC a (M)enu program or a (P)rocedure"}},
        {"nothing after set procedure to",
         {"if file('X')", "set procedure to ", "do ABC"},
         {"P"},
         {"set procedure to ", "do ABC00"},
         {"Is  a (M)enu program or a (P)rocedure"}},
        {"call without do",
         {"if file('X')", "set procedure to ABC", "call CUSTINQ now"},
         {"P"},
         {"set procedure to ABC", "call CUS00"},
         {"Is ABC a (M)enu program or a (P)rocedure"}},
    });
}

// Column 17 is offset 16. After nine blanks, "SET PROCEDURE TO" has its "CEDURE" there; an
// 18-character line leaves two characters, and a shorter one an empty name.
TEST(menu_rewriter, without_set_procedure_to_the_name_is_read_from_column_17) {
    expect_dialogues({
        {"upper case",
         {"if file('X')", "         SET PROCEDURE TO CUSTINQ", "         do CUSTINQ"},
         {"P"},
         {"         SET PROCEDURE TO CUSTINQ", "         do CUSTIN00"},
         {"Is CEDURE a (M)enu program or a (P)rocedure"}},
        {"short line",
         {"if file('X')", "0123456789abcdefgh", "do X"},
         {"M"},
         {"do X"},
         {"Is gh a (M)enu program or a (P)rocedure"}},
        {"shorter than column 17",
         {"if file('X')", "too short", "do X"},
         {"M"},
         {"do X"},
         {"Is  a (M)enu program or a (P)rocedure"}},
    });
}

// When no line follows, the last line read stands in for the missing ones. With P it can therefore
// be written twice, once whole as the set procedure line and once cut to eight characters plus 00
// as the call. After an else, the last line read is written in place of the fourth.
TEST(menu_rewriter, blocks_cut_short_by_the_end_of_the_program) {
    const std::string last_if = "      if file('CUSTINQ.PRG')";
    // The if file line itself is read from column 17 here, which falls on the U of CUSTINQ.
    const std::string usting = "Is USTINQ a (M)enu program or a (P)rocedure";
    expect_dialogues({
        {"if file last, M", {"x", last_if}, {"M"}, {"x", last_if}, {usting}},
        {"if file last, P", {"x", last_if}, {"P"}, {"x", last_if, "      if00"}, {usting}},
        {"set procedure to last, M",
         {"if file('A')", "   set procedure to CUSTINQ"},
         {"M"},
         {"   set procedure to CUSTINQ"},
         {custin_question}},
        {"set procedure to last, P",
         {"if file('A')", "   set procedure to CUSTINQ"},
         {"P"},
         {"   set procedure to CUSTINQ", "   set p00"},
         {custin_question}},
        {"two lines after else", {"else", "a", "b"}, {}, {"b"}, {}},
        {"else last", {"x", "else"}, {}, {"x", "else"}, {}},
    });
}

// Both answers are refused, so the third read finds none left and throws.
TEST(menu_rewriter, running_out_of_answers_fails_instead_of_waiting) {
    fake_menu_io io(menu_excerpt, {"x", "y"});
    EXPECT_THROW(io.convert(), answers_exhausted);
}

}  // namespace
}  // namespace korvat
