// The converted sample applications run. Converted with the real programs,
// with the one fix by hand that the conversion leaves (the second index
// name of a use line), built with hbmk2 -gttrm and given the data that
// their data maker makes, each is driven in tmux at 80x25 from its main
// menu into every module and back: no screen shows a runtime error, a
// record added in the Update module is in the data file afterwards, the
// List, the Inquiry and the report show it, and the program ends with
// status 0.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/compile/dbf_table.h"
#include "tests/compile/sample_applications.h"
#include "tests/e2e/wrapped_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace korvat::tests {
namespace {

namespace fs = std::filesystem;

// A text that the application puts at a column (counted from 0, as its
// @ row, column does), as the pane's row then reads.
std::string at(std::size_t column, const std::string& text) { return std::string(column, ' ') + text; }

struct row_text {
    int row;  // of the pane, 1 to 25: the application's row + 1
    std::string text;
};

// What is typed (as it stands, then tmux key names) and the rows that the
// screen then holds.
struct screen_step {
    std::string typed;
    std::vector<std::string> keys;
    std::vector<row_text> shows;
};

using record_values = std::vector<std::string>;

struct run_case {
    const application_case* application;
    const char* data_file;                 // made by the data maker, opened by every module
    std::vector<std::string> field_names;  // of the data file
    std::vector<record_values> made;       // the data maker's records
    record_values added;                   // the record the steps add
    std::string by_hand;                   // the module whose use line keeps an .ndx
    std::string missing_data;              // row 24 when choice 1 finds no data
    std::vector<screen_step> steps;        // from the main menu to its quit
};

void PrintTo(const run_case& c, std::ostream* os) { *os << c.application->program; }

// A runtime error stands in a box: "Error BASE/1003  Variable does not
// exist: OPTN", "Error DBFNTX/1001  Open error: orders.dbf".
bool shows_runtime_error(const std::vector<std::string>& screen) {
    for (const std::string& line : screen)
        if (line.find("Error ") != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& screen) {
    std::string text;
    for (std::size_t i = 0; i < screen.size(); ++i) text += std::to_string(i + 1) + "|" + screen[i] + "\n";
    return text;
}

// Polls until every row holds its text; fails at once on a runtime error.
testing::AssertionResult reaches(const tmux_session& term, const std::vector<row_text>& rows) {
    const auto end = std::chrono::steady_clock::now() + tmux_session::default_deadline;
    for (;;) {
        const std::vector<std::string> screen = term.capture();
        if (shows_runtime_error(screen)) return testing::AssertionFailure() << "a runtime error:\n" << joined(screen);
        bool all = true;
        for (const row_text& r : rows) all = all && screen.at(static_cast<std::size_t>(r.row - 1)) == r.text;
        if (all) return testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > end) {
            testing::AssertionResult failure = testing::AssertionFailure();
            for (const row_text& r : rows) failure << "row " << r.row << " is not \"" << r.text << "\"\n";
            return failure << "the screen:\n" << joined(screen);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void take_step(tmux_session& term, const screen_step& step) {
    if (!step.typed.empty()) term.send_text(step.typed);
    for (const std::string& key : step.keys) term.send_keys({key});
    ASSERT_TRUE(reaches(term, step.shows)) << "after \"" << step.typed << "\"";
}

// The fix by hand, as the guide gives it: grep finds the index name that
// the conversion left, sed changes it.
void fix_index_names(const run_case& c, const fs::path& dir) {
    const std::string in_dir = "cd '" + dir.string() + "' && ";
    command_result left = run_command(in_dir + "grep -l '\\.ndx' *.PRG");
    ASSERT_EQ(left.output, c.by_hand + ".PRG\n") << "the one module with an .ndx left";
    ASSERT_EQ(run_command(in_dir + "sed -i 's/\\.ndx/.ntx/g' " + c.by_hand + ".PRG").status, 0);
    EXPECT_EQ(run_command(in_dir + "grep -l '\\.ndx' *.PRG").output, "");
}

std::vector<record_values> live_records(const dbf_table& table) {
    std::vector<record_values> values;
    for (const dbf_record& record : table.records) {
        values.push_back(record.values);
        EXPECT_FALSE(record.deleted) << "record " << values.size() << " is marked deleted";
    }
    return values;
}

void expect_fields(const run_case& c, const dbf_table& table) {
    std::vector<std::string> names;
    for (const dbf_field& field : table.fields) names.push_back(field.name);
    EXPECT_EQ(names, c.field_names);
}

// Without data, the first module says so and the program ends.
void expect_missing_data_told(const run_case& c, const fs::path& dir) {
    wrapped_program app((dir / "app").string(), dir);
    tmux_session& term = app.term();
    ASSERT_TRUE(reaches(term, {{11, at(20, "Choice:  0")}}));
    term.send_text("1");
    ASSERT_TRUE(reaches(term, {{24, c.missing_data}}));
    term.send_keys({"Enter"});
    EXPECT_EQ(app.wait_for_end(), 0) << term.screen_text();
}

// The data maker makes the data once; run again, it leaves it alone and
// says so.
void make_data(const run_case& c, const fs::path& dir) {
    command_result built = build_data_maker(dir);
    ASSERT_EQ(built.status, 0) << built.output;
    const std::string in_dir = "cd '" + dir.string() + "' && ";
    command_result made = run_command(in_dir + "./makedata");
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string bytes = file_text(dir / c.data_file);
    dbf_table table = read_dbf(bytes);
    expect_fields(c, table);
    EXPECT_EQ(live_records(table), c.made);

    command_result again = run_command(in_dir + "./makedata");
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_NE(again.output.find(std::string(c.data_file) + " is there already: nothing made"), std::string::npos)
        << again.output;
    EXPECT_EQ(file_text(dir / c.data_file), bytes);
}

class converted_sample : public testing::TestWithParam<run_case> {};

TEST_P(converted_sample, runs_through_every_menu_choice_with_its_data) {
    const run_case& c = GetParam();
    ASSERT_TRUE(fs::exists(hbmk2_path())) << "no Clipper-compatible compiler at " << hbmk2_path().string()
                                          << ": this test needs Harbour's hbmk2 (set KORVAT_HARBOUR_DIR)";
    temp_dir dir;
    copy_sample(*c.application, dir.path());
    convert_modules(*c.application, dir.path());
    if (HasFatalFailure()) return;
    fix_index_names(c, dir.path());
    if (HasFatalFailure()) return;
    command_result built = compile_and_link(*c.application, dir.path());
    ASSERT_EQ(built.status, 0) << built.output;

    expect_missing_data_told(c, dir.path());
    make_data(c, dir.path());
    if (HasFatalFailure()) return;

    wrapped_program app((dir / "app").string(), dir.path());
    tmux_session& term = app.term();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        take_step(term, c.steps[i]);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(app.wait_for_end(), 0) << term.screen_text();

    dbf_table table = read_dbf(file_text(dir / c.data_file));
    expect_fields(c, table);
    std::vector<record_values> expected = c.made;
    expected.push_back(c.added);
    EXPECT_EQ(live_records(table), expected);
}

const std::string order_options = at(10, "A)dd M)odify L)ist Z)oom Q)uit");
const std::string customer_options = at(10, "A)dd C)heck V)alidate L)ist Q)uit");

// Pane rows: the application's @ row + 1. The List and the report write
// line after line from the top; a message stands on row 24 until a key.
run_case order_run() {
    return {&order_sample(),
            "orders.dbf",
            {"ORDNO", "ORDNAME"},
            {{"A00001", "Brown and Sons"}, {"A00002", "Abbott Limited"}},
            {"B00003", "Carter Brothers"},
            "ORDERS",
            at(10, "ORDERS.DBF is missing"),
            {
                {"", {}, {{6, at(20, "1. Order entry")}, {11, at(20, "Choice:  0")}}},
                // Update: the first record, then Add, List, Zoom, Modify, Quit.
                {"1", {}, {{4, at(10, "Order entry")}, {6, at(10, "Order: A00001")}, {23, order_options}}},
                {"A", {}, {{6, at(10, "Order:")}, {7, at(10, "Name:")}}},
                {"B00003Carter Brothers", {"Enter"}, {{24, at(10, "Order saved")}}},
                {"", {"Enter"}, {{24, ""}, {6, at(10, "Order: B00003")}, {23, order_options}}},
                {"L",
                 {},
                 {{1, ""},
                  {2, "      1  A00001 Brown and Sons"},
                  {3, "      2  A00002 Abbott Limited"},
                  {4, "      3  B00003 Carter Brothers"},
                  {5, "Press any key to continue..."}}},
                {"", {"Enter"}, {{4, at(10, "Order entry")}, {6, at(10, "Order: A00001")}, {23, order_options}}},
                {"Z", {}, {{24, at(10, "Order A00001")}}},
                {"", {"Enter"}, {{24, ""}}},
                {"M", {"Enter", "Enter"}, {{24, at(10, "Order saved")}}},
                {"", {"Enter"}, {{24, ""}, {23, order_options}}},
                {"Q", {}, {{6, at(20, "1. Order entry")}, {11, at(20, "Choice:  0")}}},
                // Inquiry: the added order by its number, then Esc and the tally.
                {"2", {}, {{4, at(10, "Order inquiry")}, {6, at(10, "Order:")}}},
                {"B00003", {}, {{8, at(10, "Name:  Carter Brothers")}}},
                {"", {"Escape"}, {{24, at(10, "3 orders")}}},
                {"", {"Enter"}, {{6, at(20, "1. Order entry")}, {11, at(20, "Choice:  0")}}},
                // The report menu and its report, by name.
                {"3", {}, {{6, at(20, "1. Orders by name")}, {9, at(20, "Choice:  0")}}},
                {"1",
                 {},
                 {{2, " Orders by name"},
                  {3, "A00002 Abbott Limited"},
                  {4, "A00001 Brown and Sons"},
                  {5, "B00003 Carter Brothers"},
                  {6, ""},
                  {24, at(10, "End of report")}}},
                {"", {"Enter"}, {{6, at(20, "1. Orders by name")}, {9, at(20, "Choice:  0")}}},
                {"0", {}, {{6, at(20, "1. Order entry")}, {11, at(20, "Choice:  0")}}},
                {"0", {}, {}},
            }};
}

run_case customer_run() {
    return {&earlier_sample(),
            "customer.dbf",
            {"CUSTNO", "CUSTNAME"},
            {{"C00001", "Dale Garages"}, {"C00002", "Baker Mills"}},
            {"C00003", "Able Foods"},
            "CUSTOM",
            at(10, "CUSTOMER.DBF is missing"),
            {
                {"", {}, {{6, at(20, "1. Customers")}, {11, at(20, "Choice:  0")}}},
                // Update, in name order: Add, Check, Validate, List, Quit.
                {"1", {}, {{4, at(10, "Customers")}, {6, at(10, "Number: C00002")}, {23, customer_options}}},
                {"A", {}, {{6, at(10, "Number:")}, {7, at(10, "Name:")}}},
                {"C00003Able Foods", {"Enter"}, {{7, at(10, "Name:   Able Foods")}, {23, customer_options}}},
                // The check sets the number order, in which the List then runs.
                {"C", {}, {{6, at(10, "Number: C00003")}, {23, customer_options}, {24, ""}}},
                {"V", {}, {{6, at(10, "Number: C00003")}, {23, customer_options}, {24, ""}}},
                {"L",
                 {},
                 {{1, ""},
                  {2, "      1  C00001 Dale Garages"},
                  {3, "      2  C00002 Baker Mills"},
                  {4, "      3  C00003 Able Foods"},
                  {5, "Press any key to continue..."}}},
                {"", {"Enter"}, {{4, at(10, "Customers")}, {6, at(10, "Number: C00001")}, {23, customer_options}}},
                {"Q", {}, {{6, at(20, "1. Customers")}, {11, at(20, "Choice:  0")}}},
                // Inquiry: the added customer by number, then Esc.
                {"2", {}, {{4, at(10, "Customer inquiry")}, {6, at(10, "Number:")}}},
                {"C00003", {}, {{8, at(10, "Name:   Able Foods")}}},
                {"", {"Escape"}, {{6, at(20, "1. Customers")}, {11, at(20, "Choice:  0")}}},
                // The report, by name.
                {"3",
                 {},
                 {{2, " Customers by name"},
                  {3, "C00003 Able Foods"},
                  {4, "C00002 Baker Mills"},
                  {5, "C00001 Dale Garages"},
                  {6, ""},
                  {24, at(10, "End of list")}}},
                {"", {"Enter"}, {{6, at(20, "1. Customers")}, {11, at(20, "Choice:  0")}}},
                {"0", {}, {}},
            }};
}

INSTANTIATE_TEST_SUITE_P(converters, converted_sample, testing::Values(order_run(), customer_run()),
                         [](const auto& test) { return std::string(test.param.application->program); });

}  // namespace
}  // namespace korvat::tests
