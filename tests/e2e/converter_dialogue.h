#pragma once
// The steps of the converter's dialogue that the end-to-end tests share,
// driven in tmux. Each step waits for its question before it types; when
// the question does not come by the deadline the step fails with the
// screen as it stood, so use it as ASSERT_TRUE(step(...)).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/test_strings.h"
#include "tests/support/tmux_session.h"

namespace korvat::tests {

inline const std::string name_question = "Please enter then name of your dBase program: ?";
inline const std::string type_question = "Please enter the program type as follows:";
inline const std::string more_files_question = "Are there any more PRG files to convert (Y/N)?: ?";

// The type question is all on the screen once its last choice is.
inline const std::string type_question_end = "U - Update program";

// Row 12 while the more-files question waits for its answer. The question
// of the file before stays on the row, answered, until the next file is
// converted: only the row as a whole tells the new question from the old.
inline const std::string more_files_row = std::string(9, ' ') + more_files_question;

// The banner's top row: the box's corners and 78 light lines.
inline std::string banner_top_edge() { return "\u250c" + repeated("\u2500", 78) + "\u2510"; }

inline testing::AssertionResult shows(const tmux_session& term, std::string_view text,
                                      std::chrono::milliseconds deadline = tmux_session::default_deadline) {
    if (term.wait_for_text(text, deadline)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" did not come; the screen:\n" << term.screen_text();
}

// The line of the pane (1 to 25) holds exactly the text.
inline testing::AssertionResult shows_line(const tmux_session& term, int line, std::string_view text,
                                           std::chrono::milliseconds deadline = tmux_session::default_deadline) {
    if (term.wait_for_line(line, text, deadline)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "line " << line << " did not become \"" << text << "\"; the screen:\n"
                                       << term.screen_text();
}

// The name question: the name, then Enter.
inline testing::AssertionResult answer_name(tmux_session& term, std::string_view name,
                                            std::chrono::milliseconds deadline = tmux_session::default_deadline) {
    testing::AssertionResult asked = shows(term, name_question, deadline);
    if (!asked) return asked;
    term.send_text(name);
    term.send_keys({"Enter"});
    return asked;
}

// The type question of the first file: its key alone, no Enter.
inline testing::AssertionResult answer_type(tmux_session& term, std::string_view key,
                                            std::chrono::milliseconds deadline = tmux_session::default_deadline) {
    testing::AssertionResult asked = shows(term, type_question_end, deadline);
    if (asked) term.send_text(key);
    return asked;
}

// Name and type: the conversion of the run's first file begins.
inline testing::AssertionResult start_conversion(tmux_session& term, std::string_view name, std::string_view type_key,
                                                 std::chrono::milliseconds deadline = tmux_session::default_deadline) {
    testing::AssertionResult named = answer_name(term, name, deadline);
    if (!named) return named;
    return answer_type(term, type_key, deadline);
}

// The more-files question: the answer, then Enter.
inline testing::AssertionResult answer_more_files(tmux_session& term, std::string_view answer,
                                                  std::chrono::milliseconds deadline = tmux_session::default_deadline) {
    testing::AssertionResult asked = shows_line(term, 12, more_files_row, deadline);
    if (!asked) return asked;
    term.send_text(answer);
    term.send_keys({"Enter"});
    return asked;
}

}  // namespace korvat::tests
