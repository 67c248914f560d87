// The one-pass module rewriter against the rules applied one pattern and
// one table entry at a time, for every table of both profiles.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/module_rewriter.h"
#include "convert/rename_tables.h"
#include "fuzz/line_runs.h"
#include "profiles/conversion_profile.h"
#include "tests/support/module_rules_model.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// The patterns of the rules, the own procedure's with the stem behind it.
bool holds_a_pattern(std::string_view line, const std::string& stem) {
    for (const std::string& pattern : {"PROCEDURE " + stem, std::string("set filter to &filt_str"), std::string(".ndx"),
                                       std::string("procedure "), std::string("do ")})
        if (line.find(pattern) != npos) return true;
    return false;
}

void check(const std::string& line, const korvat::rename_table& table, const std::string& stem) {
    const korvat::tests::modelled_rewrite model = korvat::tests::model_module_rewrite(line, table, stem);
    const std::string& expected_line = model.line;
    const std::vector<std::string>& expected_ahead = model.ahead;
    std::string got_line = line;
    auto ahead = korvat::rewrite_module_line(got_line, table, stem);
    if (got_line != expected_line || ahead.size() != expected_ahead.size()) std::abort();
    for (std::size_t i = 0; i < ahead.size(); ++i)
        if (ahead[i] != expected_ahead[i]) std::abort();
    // The line loop's fast path copies a line as it is when this says no.
    if (!korvat::module_line_may_change(line, table, stem) && (expected_line != line || !expected_ahead.empty()))
        std::abort();
}

// The same text as many lines: the run of lines said to be unchanged ends
// at a line end, before the first line that holds a pattern whole, and no
// rule touches a line of it.
void check_run(const std::string& lines, const korvat::rename_table& table, const std::string& stem) {
    const std::size_t run = korvat::module_unchanged_lines(lines, stem);
    if (run > lines.size() || (run != 0 && lines.compare(run - 2, 2, "\r\n") != 0)) std::abort();
    // A stem that holds a line end is compared past the end of a line, and
    // may end the run early; else the run ends exactly there.
    const bool stem_in_one_line = stem.find_first_of("\r\n") == npos;
    korvat::fuzzing::check_unchanged_run(
        stem_in_one_line ? std::string_view(lines) : std::string_view(lines).substr(0, run), run,
        [&](std::string_view line) { return holds_a_pattern(line, stem); });
    korvat::fuzzing::check_unchanged_run(std::string_view(lines).substr(0, run), run, [&](std::string_view line) {
        return korvat::module_line_may_change(line, table, stem);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string stem = input.ConsumeRandomLengthString(12);
    const std::string line = input.ConsumeRemainingBytesAsString();
    const std::string lines = korvat::fuzzing::as_plain_lines(line);
    for (const korvat::conversion_profile* profile : {&korvat::korvat_profile, &korvat::korvat1_profile}) {
        const std::string cut = stem.substr(0, profile->stem_length);
        const korvat::rename_tables tables = korvat::build_rename_tables(cut, *profile);
        for (const korvat::rename_table* table : {&tables.update, &tables.inquiry, &tables.report}) {
            check(line, *table, cut);
            check_run(lines, *table, cut);
        }
    }
    return 0;
}
