#include "run/run_driver.h"

#include <new>
#include <string>

#include "convert/menu_rewriter.h"
#include "files/dos_error.h"
#include "files/dos_names.h"
#include "run/conversion_report.h"
#include "run/error_trap.h"
#include "run/line_loop.h"
#include "run/line_rewriter.h"
#include "run/program_type.h"
#include "run/run_state.h"
#include "run/screen_layout.h"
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
        layout::move_cursor(console_, layout::question_line);
        console_.write_text(question);
    }
    std::string read_answer() override { return console_.input_answer(); }

private:
    work_files& files_;
    console& console_;
};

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
        layout::move_cursor(console_, layout::closing_message);
        console_.write_line("Conversion of Genifer programs to Clipper format is complete.");
        return 0;
    } catch (const program_break& stop) {
        return stop.exit_status;
    }
}

// Asks for names until a program file opens.
void run_driver::open_named_program() {
    for (;;) {
        layout::move_cursor(console_, layout::name_question);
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
        layout::move_cursor(console_, layout::name_echo);
        console_.write_text(state_.program_file);
        state_.last_error = dos_error::none;
        state_.quiet_reports = false;
        files_.open_program_file();
        trap_.show_report();
        if (!failed(state_.last_error)) return;
    }
}

// Only the first file of a run is asked about; its type holds for the rest.
void run_driver::ask_program_type() {
    while (!state_.program_type) {
        layout::move_cursor(console_, layout::type_heading);
        console_.write_line("Please enter the program type as follows: ");
        int row = layout::first_type_choice.row;
        for (std::string_view choice :
             {"M - Menu program", "I - Inquiry program", "R - Report program", "U - Update program"}) {
            console_.move_cursor(row++, layout::first_type_choice.column);
            console_.write_line(choice);
        }
        layout::move_cursor(console_, layout::type_key);
        std::string key = console_.wait_key();
        upper_case_in_place(key);
        layout::move_cursor(console_, layout::type_echo);
        console_.write_line(key);
        state_.program_type = program_type_of_key(key);
        console_.clear_question_area();
        layout::move_cursor(console_, layout::progress_line);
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
    files_.delete_stale_work_files();
    files_.open_work_file();
    menu_channel menu(files_, console_);
    const line_rewriter rewriter = rewriter_of_type(*state_.program_type, state_.tables, state_.name_stem, menu);
    console_.refresh();  // the name and "<< Now converting" are seen during the work
    convert_program_lines(files_, rewriter, state_.current_line, [this] { console_.refresh_if_due(); });
}

// The renames take no time the user could see: the completion message,
// drawn at the next question, tells what they came to.
void run_driver::finish_file() {
    files_.close_files();
    const conversion_outcome outcome = files_.commit_work_file();
    if (!outcome.committed()) return show_failed_conversion(console_, state_.program_file, outcome);
    console_.clear_question_area();
    layout::move_cursor(console_, layout::report_line);
    console_.write_text("Conversion of ");
    console_.write_text(state_.program_file);
    console_.write_line(" is complete");
    layout::move_cursor(console_, layout::after_completion);
}

bool run_driver::more_files() {
    std::string answer = " ";
    while (answer != "Y" && answer != "y" && answer != "N" && answer != "n") {
        console_.clear_question_area();
        layout::move_cursor(console_, layout::question_line);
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
