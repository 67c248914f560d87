#include "run/run_driver.h"

#include <new>
#include <string>

#include "convert/menu_rewriter.h"
#include "convert/module_rewriter.h"
#include "files/dos_error.h"
#include "files/dos_names.h"
#include "run/conversion_report.h"
#include "run/error_trap.h"
#include "run/run_state.h"
#include "run/unchanged_lines_step.h"
#include "run/work_files.h"
#include "text/text_case.h"

namespace korvat {
namespace {

// The menu rewriter reads on, writes ahead and asks through the same
// reader, writer and console as the driver.
class menu_channel : public menu_io {
public:
    menu_channel(work_files& files, console& con) : files_(files), console_(con) {}

    bool read_line(std::string& line) override { return files_.read_program_line(line); }
    void write_line(std::string_view line) override { files_.write_work_line(line); }
    void show_question(std::string_view question) override {
        console_.clear_question_area();
        console_.move_cursor(12, 10);
        console_.write_text(question);
    }
    std::string read_answer() override { return console_.input_answer(); }

private:
    work_files& files_;
    console& console_;
};

bool is_program_type(const std::string& type) { return type == "M" || type == "I" || type == "R" || type == "U"; }

class run_driver {
public:
    run_driver(console& con, file_system& files, const conversion_profile& profile)
        : console_(con), profile_(profile), trap_(con, state_), files_(files, trap_, state_) {}

    int run(const date_time& started);

private:
    void open_named_program();
    void ask_program_type();
    void convert_within_memory();
    void convert_lines();
    std::size_t unchanged_lines(std::string_view lines) const;
    const rename_table& module_table() const;
    void rewrite_current_line(menu_channel& menu);
    void finish_file();
    bool more_files();

    console& console_;
    const conversion_profile& profile_;
    run_state state_;
    error_trap trap_;
    work_files files_;
};

int run_driver::run(const date_time& started) {
    try {
        draw_banner(console_.display(), profile_, started);
        do {
            open_named_program();
            state_.tables = build_rename_tables(state_.name_stem, profile_);
            ask_program_type();
            convert_within_memory();
            finish_file();
        } while (more_files());
        console_.clear_screen();
        console_.move_cursor(12, 10);
        console_.write_line("Conversion of Genifer programs to Clipper format is complete.");
        return 0;
    } catch (const program_break& stop) {
        return stop.exit_status;
    }
}

// Asks for names until a program file opens.
void run_driver::open_named_program() {
    for (;;) {
        console_.move_cursor(10, 12);
        console_.write_text("Please enter then name of your dBase program: ");
        state_.program_name = console_.input_answer();
        // A drive or directory typed in front only says where the file is:
        // the stem, and korvat1's cut, take the file name alone.
        const std::size_t file_start = file_part_start(state_.program_name);
        if (profile_.cut_program_name && state_.program_name.size() - file_start > profile_.stem_length)
            state_.program_name.resize(file_start + profile_.stem_length);
        state_.program_file = state_.program_name + ".PRG";
        state_.name_stem = state_.program_name.substr(file_start, profile_.stem_length);
        upper_case_in_place(state_.program_file);
        console_.move_cursor(10, 58);
        console_.write_text(state_.program_file);
        state_.last_error = dos_error::none;
        state_.quiet_reports = false;
        files_.open_program_file();
        if (!failed(state_.last_error)) return;
    }
}

// Only the first file of a run is asked about; its type holds for the rest.
void run_driver::ask_program_type() {
    while (!is_program_type(state_.program_type)) {
        state_.program_type.clear();
        console_.move_cursor(12, 25);
        console_.write_line("Please enter the program type as follows: ");
        console_.move_cursor(14, 25);
        console_.write_line("M - Menu program");
        console_.move_cursor(15, 25);
        console_.write_line("I - Inquiry program");
        console_.move_cursor(16, 25);
        console_.write_line("R - Report program");
        console_.move_cursor(17, 25);
        console_.write_line("U - Update program");
        console_.move_cursor(20, 30);
        state_.program_type = console_.wait_key();
        upper_case_in_place(state_.program_type);
        console_.move_cursor(20, 28);
        console_.write_line(state_.program_type);
        console_.clear_question_area();
        console_.move_cursor(15, 24);
        console_.write_text("<< Now converting: ");
        console_.write_text(state_.program_file);
        console_.write_line(">>");
    }
}

// A program too big for the memory fails like any other conversion: the
// run goes on with what the failure leaves.
void run_driver::convert_within_memory() {
    try {
        convert_lines();
    } catch (const std::bad_alloc&) {
        state_.current_line = std::string();
        files_.note_out_of_memory();
    }
}

void run_driver::convert_lines() {
    state_.work_file.clear();
    files_.make_work_file_name();
    files_.delete_stale_work_files();
    files_.open_work_file();
    menu_channel menu(files_, console_);
    const unchanged_lines_of unchanged = [this](std::string_view lines) { return unchanged_lines(lines); };
    console_.refresh();  // the name and "<< Now converting" are seen during the work
    while (!files_.program_file_ended()) {
        console_.refresh_if_due();
        pass_unchanged_lines(files_, unchanged);
        if (files_.program_file_ended()) break;
        files_.read_program_line(state_.current_line);
        rewrite_current_line(menu);
        files_.write_work_line(state_.current_line);
    }
}

std::size_t run_driver::unchanged_lines(std::string_view lines) const {
    if (state_.program_type == "M") return menu_unchanged_lines(lines);
    return module_unchanged_lines(lines, state_.name_stem);
}

// The table of an Update, Inquiry or Report program.
const rename_table& run_driver::module_table() const {
    switch (state_.program_type[0]) {
        case 'U': return state_.tables.update;
        case 'I': return state_.tables.inquiry;
        default: return state_.tables.report;
    }
}

void run_driver::rewrite_current_line(menu_channel& menu) {
    if (state_.program_type == "M") return rewrite_menu_line(state_.current_line, menu);
    for (std::string_view ahead : rewrite_module_line(state_.current_line, module_table(), state_.name_stem))
        files_.write_work_line(ahead);
}

void run_driver::finish_file() {
    files_.close_files();
    if (const dos_error failure = files_.conversion_failure(); failed(failure)) {
        files_.discard_work_file();
        show_failed_conversion(console_, state_.program_file, failure,
                               {.original = state_.program_file, .converted = ""});
        return;
    }
    console_.clear_question_area();
    console_.move_cursor(12, 22);
    console_.write_text("Conversion of ");
    console_.write_text(state_.program_file);
    console_.write_line(" is complete");
    console_.move_cursor(14, 22);
    commit_result result = files_.commit_work_file();
    if (result.committed()) return;
    text_locations where;
    // A failed first rename leaves the original under its name, unless the
    // program file itself had gone and the converted text took its place.
    if (!failed(result.backup_error))
        where.original = files_.backup_file();
    else if (failed(result.final_error))
        where.original = state_.program_file;
    where.converted = failed(result.final_error) ? state_.work_file : files_.converted_file();
    show_failed_conversion(console_, state_.program_file,
                           failed(result.backup_error) ? result.backup_error : result.final_error, where);
}

bool run_driver::more_files() {
    std::string answer = " ";
    while (answer != "Y" && answer != "y" && answer != "N" && answer != "n") {
        console_.clear_question_area();
        console_.move_cursor(12, 10);
        console_.write_text("Are there any more PRG files to convert (Y/N)?: ");
        answer = console_.input_answer();
    }
    return answer == "Y" || answer == "y";
}

}  // namespace

int run_conversions(console& con, file_system& files, const conversion_profile& profile, const date_time& started) {
    run_driver driver(con, files, profile);
    return driver.run(started);
}

}  // namespace korvat
