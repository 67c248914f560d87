// Both programs in a real terminal (tmux at 80x25) converting the sample
// applications: the screen at the key moments, the files byte for byte.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "tests/e2e/converter_dialogue.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = KORVAT_SOURCE_DIR;
const fs::path bin_dir = KORVAT_BIN_DIR;

void copy_programs(const fs::path& from, const temp_dir& to) {
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().extension() == ".PRG") fs::copy_file(entry.path(), to / entry.path().filename().string());
}

struct conversion_case {
    const char* name;
    const char* type_key;
    std::vector<const char*> menu_answers;
};

void PrintTo(const conversion_case& c, std::ostream* out) { *out << c.name << " with " << c.type_key; }

class korvat_in_tmux : public testing::TestWithParam<conversion_case> {};

TEST_P(korvat_in_tmux, converts_a_sample_program) {
    const conversion_case& c = GetParam();
    temp_dir dir;
    copy_programs(source_dir / "examples" / "sample", dir);
    wrapped_program run((bin_dir / "korvat").string(), dir.path());
    tmux_session& term = run.term();

    ASSERT_TRUE(shows(term, name_question));
    auto banner = term.capture();
    EXPECT_EQ(banner[0], banner_top_edge());
    // The title from column 16: behind the edge glyph (three bytes) and 14 cells.
    EXPECT_EQ(banner[1].find("KORVAT: Convert GENIFER Ver. 2.0 to CLIPPER S'87"), std::string("│").size() + 14);
    EXPECT_EQ(banner[1].rfind("│", 0), 0u);

    ASSERT_TRUE(start_conversion(term, c.name, c.type_key));
    for (const char* answer : c.menu_answers) {
        ASSERT_TRUE(term.wait_for_text("a (M)enu program or a (P)rocedure?")) << term.screen_text();
        term.send_text(answer);
        term.send_keys({"Enter"});
    }
    ASSERT_TRUE(answer_more_files(term, "N"));
    EXPECT_TRUE(term.wait_for_text("         Conversion of Genifer programs to Clipper format is complete."))
        << term.screen_text();
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();

    std::string program = std::string(c.name) + ".PRG";
    EXPECT_EQ(dir.read_file(std::string(c.name) + ".BAK"), file_text(source_dir / "examples" / "sample" / program));
    EXPECT_EQ(dir.read_file(program), file_text(source_dir / "tests" / "e2e" / "expected" / program));
    EXPECT_FALSE(dir.exists(std::string(c.name) + ".$$$"));
}

INSTANTIATE_TEST_SUITE_P(sample_application, korvat_in_tmux,
                         testing::Values(conversion_case{"ORDERS", "u", {}}, conversion_case{"ORDINQ", "I", {}},
                                         conversion_case{"ORDREP", "r", {}},
                                         conversion_case{"ORDMENU", "m", {"P", "p", "m"}},
                                         conversion_case{"REPMENU", "M", {"P"}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(korvat1_in_tmux, converts_an_earlier_program_under_the_cut_name) {
    temp_dir dir;
    copy_programs(source_dir / "examples" / "earlier", dir);
    wrapped_program run((bin_dir / "korvat1").string(), dir.path());
    tmux_session& term = run.term();

    ASSERT_TRUE(shows(term, name_question));
    auto banner = term.capture();
    EXPECT_EQ(banner[0], banner_top_edge());
    EXPECT_EQ(banner[1].find("KORVAT -> Convert GENIFER programs to CLIPPER format"), std::string("│").size() + 12);
    EXPECT_EQ(banner[22], "");  // no credit line

    ASSERT_TRUE(answer_name(term, "CUSTOMER"));
    ASSERT_TRUE(shows(term, type_question_end));
    EXPECT_EQ(term.capture()[9].substr(57, 10), "CUSTOM.PRG");
    ASSERT_TRUE(answer_type(term, "U"));
    ASSERT_TRUE(answer_more_files(term, "n"));
    EXPECT_EQ(run.wait_for_end(), 0) << term.screen_text();

    EXPECT_EQ(dir.listing(), "CUSINQ.PRG\nCUSMNU.PRG\nCUSREP.PRG\nCUSTOM.BAK\nCUSTOM.PRG\nMAKEDATA.PRG\n");
    EXPECT_EQ(dir.read_file("CUSTOM.BAK"), file_text(source_dir / "examples" / "earlier" / "CUSTOM.PRG"));
    EXPECT_EQ(dir.read_file("CUSTOM.PRG"), file_text(source_dir / "tests" / "e2e" / "expected" / "CUSTOM.PRG"));
}

}  // namespace
}  // namespace korvat::tests

namespace korvat::tests {
namespace {

// The README's try-out: a converter started by a relative path, as the
// README writes it, in a scratch copy of its sample; the originals in
// examples/ are left alone, and the scratch folder is named at the end.
struct try_out_case {
    const char* program;
    const char* folder;  // the sample under examples/
    const char* first;   // its Update program, which the script says to type
    fs::path from;       // the folder the script is started in
};

void PrintTo(const try_out_case& c, std::ostream* out) {
    *out << c.program << " from the " << (c.from == source_dir ? "source" : "build") << " folder";
}

// The shell command that starts the script from c.from, KORVAT and the
// script named relative to it.
std::string try_out_command(const fs::path& from, const std::string& program, const fs::path& scratch_parent) {
    return "TMPDIR='" + scratch_parent.string() + "' KORVAT='" + (bin_dir / program).lexically_relative(from).string() +
           "' '" + (source_dir / "examples" / "try-korvat").lexically_relative(from).string() + "'";
}

class try_korvat_script : public testing::TestWithParam<try_out_case> {};

TEST_P(try_korvat_script, converts_in_a_scratch_copy_and_names_it_at_the_end) {
    const try_out_case& c = GetParam();
    const std::string first = std::string(c.first) + ".PRG";
    temp_dir scratch_parent;
    const fs::path status = scratch_parent / "status";
    tmux_session term(try_out_command(c.from, c.program, scratch_parent.path()) + "; echo $? > '" + status.string() +
                          "'; exec sleep 600",
                      c.from);
    // What to type stands on the screen until Enter hands it to the program.
    ASSERT_TRUE(shows(term, "Type " + std::string(c.first) + " and Enter at the name question"));
    ASSERT_TRUE(shows(term, "Press Enter to start"));
    term.send_keys({"Enter"});
    ASSERT_TRUE(start_conversion(term, c.first, "U"));
    ASSERT_TRUE(answer_more_files(term, "N"));
    ASSERT_TRUE(shows(term, "Remove the folder with: rm -r ")) << term.screen_text();

    fs::path copy;
    for (const auto& entry : fs::directory_iterator(scratch_parent.path()))
        if (entry.is_directory()) copy = entry.path();
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(shows(term, "Remove the folder with: rm -r " + copy.string()));
    const fs::path sample = source_dir / "examples" / c.folder;
    EXPECT_EQ(file_text(copy / first), file_text(source_dir / "tests" / "e2e" / "expected" / first));
    EXPECT_EQ(file_text(copy / (std::string(c.first) + ".BAK")), file_text(sample / first));
    for (const auto& entry : fs::directory_iterator(sample)) {
        if (entry.path().filename() == first) continue;
        EXPECT_EQ(file_text(copy / entry.path().filename()), file_text(entry.path())) << entry.path();
    }
    EXPECT_EQ(file_text(status), "0\n");
    fs::remove_all(copy);
}

INSTANTIATE_TEST_SUITE_P(programs, try_korvat_script,
                         testing::Values(try_out_case{"korvat", "sample", "ORDERS", source_dir},
                                         try_out_case{"korvat1", "earlier", "CUSTOM", bin_dir.parent_path()}),
                         [](const auto& test) { return std::string(test.param.program); });

// A program that is not there: the script says so and fails, claims no
// conversion and leaves no scratch folder behind.
TEST(try_korvat, without_the_program_fails_and_leaves_nothing) {
    temp_dir scratch_parent;
    const std::string command = "cd '" + source_dir.string() + "' && " +
                                try_out_command(source_dir, "no-such-korvat", scratch_parent.path()) + " > '" +
                                (scratch_parent / "out").string() + "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string said = file_text(scratch_parent / "out");
    EXPECT_NE(said.find("try-korvat: no program at "), std::string::npos) << said;
    EXPECT_EQ(said.find("onverted in"), std::string::npos) << said;
    EXPECT_EQ(scratch_parent.listing(), "out\n");
}

// A bare name that is not on PATH: the script names it.
TEST(try_korvat, names_a_program_that_is_not_on_path) {
    temp_dir scratch_parent;
    const std::string command = "cd '" + source_dir.string() + "' && TMPDIR='" + scratch_parent.path().string() +
                                "' KORVAT=no-such-korvat examples/try-korvat > '" + (scratch_parent / "out").string() +
                                "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(file_text(scratch_parent / "out"), "try-korvat: no program no-such-korvat on PATH\n");
    EXPECT_EQ(scratch_parent.listing(), "out\n");
}

}  // namespace
}  // namespace korvat::tests
