/*
 * Checks that rewriting a run of CR LF lines on several threads gives the same bytes as rewriting
 * it serially. Random runs go through three routes: a loop that handles one line at a time and
 * serves as the model, the append function, and the parallel rewriter, whose parts are joined in
 * the order returned. A second test fixes how the length of a run and the number of threads decide
 * the number of parts.
 */
#include "run/parallel_rewriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convert/module_rewriter.h"
#include "profiles/conversion_profile.h"

namespace korvat {
namespace {

// Lines that each rule changes, and lines that only look like it.
std::string random_lines(std::mt19937& random, std::size_t count) {
    static const std::vector<std::string> texts{
        "   store m_count to m_total", "PROCEDURE ORDERS", "procedure getfld", "      do getfld",
        "      do lookup with 2",     "use orders index orders.ndx", "   set filter to &filt_str",
        "",                            "* do no harm, procedure x",   "dodo do"};
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) lines += texts[random() % texts.size()] + "\r\n";
    return lines;
}

// Every line by itself, as the line loop rewrites and writes it.
std::string rewritten_line_by_line(std::string_view lines, const rename_table& table) {
    std::string out, line;
    while (!lines.empty()) {
        // Relies on each line ending in CR LF with no other CR in it, as random_lines builds them;
        // the 2 skips that pair.
        const std::size_t length = lines.find('\r');
        line.assign(lines.substr(0, length));
        lines.remove_prefix(length + 2);
        // The rewriter may hand back lines that belong before this one, so they are written first;
        // the line itself is changed in place.
        for (std::string_view ahead : rewrite_module_line(line, table, "ORDERS")) (out += ahead) += "\r\n";
        (out += line) += "\r\n";
    }
    return out;
}

TEST(parallel_rewriter, its_parts_in_order_are_the_lines_rewritten_one_by_one) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    std::mt19937 random(77);
    for (std::size_t threads : {0u, 1u, 3u}) {
        // One rewriter serves all 60 rounds, so text left over from an earlier run would show up
        // in a later one.
        parallel_rewriter rewriter(threads, 40);
        for (int round = 0; round < 60; ++round) {
            const std::string lines = random_lines(random, 1 + random() % 120);
            const rename_table& table = round % 2 ? tables.update : tables.report;
            SCOPED_TRACE(::testing::Message() << threads << " threads, round " << round);
            const std::string expected = rewritten_line_by_line(lines, table);
            std::string appended;
            // The serial function is compared first, so a wrong rule fails here and not as a fault
            // in the cutting.
            append_rewritten_module_lines(lines, table, "ORDERS", appended);
            ASSERT_EQ(appended, expected);
            std::string joined;
            const auto parts = rewriter.rewrite(lines, table, "ORDERS");
            // With 0 threads this allows a single part.
            ASSERT_LE(parts.size(), threads + 1);
            for (const std::string& part : parts) {
                ASSERT_TRUE(part.ends_with("\r\n")) << "a part ends inside a line";
                joined += part;
            }
            ASSERT_EQ(joined, expected);
        }
    }
}

TEST(parallel_rewriter, cuts_a_run_only_into_parts_of_the_least_length) {
    const rename_tables tables = build_rename_tables("ORDERS", korvat_profile);
    parallel_rewriter rewriter(3, 100);
    // Two parts of at least 100 bytes need 200, so 145 bytes stay whole.
    EXPECT_EQ(rewriter.least_run(), 200u);
    const std::string line = "   store m_count to m_total\r\n";  // 29 bytes
    std::string lines;
    for (int i = 0; i < 5; ++i) lines += line;
    EXPECT_EQ(rewriter.rewrite(lines, tables.update, "ORDERS").size(), 1u);  // 145 bytes
    for (int i = 0; i < 5; ++i) lines += line;
    EXPECT_EQ(rewriter.rewrite(lines, tables.update, "ORDERS").size(), 2u);  // 290 bytes
    for (int i = 0; i < 20; ++i) lines += line;
    // 870 bytes would hold eight parts of 100, but 3 threads cap the count at 4.
    EXPECT_EQ(rewriter.rewrite(lines, tables.update, "ORDERS").size(), 4u);  // as many as the threads take
}

}  // namespace
}  // namespace korvat
