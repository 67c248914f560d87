#pragma once
// The two sample applications in examples/ and the road from their
// generated programs to one compiled program: converted module by module
// with the real converters in tmux, as a user would, then compiled and
// linked with Harbour's hbmk2. The compiler comes from outside the project:
// KORVAT_HARBOUR_DIR, or the harbour folder beside the source tree.

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace korvat::tests {

struct menu_answer {
    const char* called;  // the name the question shows
    const char* answer;
};

struct module_name {
    const char* name;
    std::vector<menu_answer> answers;
};

// One start of the converter: one program type, the files typed one after
// the other.
struct conversion_run {
    const char* type_key;
    std::vector<module_name> modules;
};

struct application_case {
    const char* program;
    const char* folder;                // under examples/
    std::vector<conversion_run> runs;  // the menus last, as the guide says
    const char* main_menu;             // the first module given to the linker
    const char* duplicate;             // a generic procedure the modules all define
};

inline void PrintTo(const application_case& c, std::ostream* os) { *os << c.program; }

const application_case& order_sample();    // examples/sample, converted with korvat
const application_case& earlier_sample();  // examples/earlier, converted with korvat1

// The program beside the modules that makes an application's data files;
// it is no module of the application.
inline const std::string data_maker = "MAKEDATA";

std::filesystem::path examples_dir(const application_case& c);
std::filesystem::path hbmk2_path();

struct command_result {
    int status = -1;
    std::string output;  // standard output and error together
};
command_result run_command(const std::string& command);

// The names of the application's modules in dir, without ".PRG".
std::set<std::string> modules_in(const std::filesystem::path& dir);

// Copies the modules and the data maker of the sample into dir.
void copy_sample(const application_case& c, const std::filesystem::path& dir);

// Converts every module in dir with the case's program, run after run; a
// failure is reported as a fatal one of the calling test.
void convert_modules(const application_case& c, const std::filesystem::path& dir);

// hbmk2 -gttrm -m in a work folder of its own under dir, so that the
// compiler's folder may be read-only; the main menu first, since it is the
// application's start. The program is dir/app.
command_result compile_and_link(const application_case& c, const std::filesystem::path& dir);

// The data maker built the same way, as dir/makedata.
command_result build_data_maker(const std::filesystem::path& dir);

}  // namespace korvat::tests
