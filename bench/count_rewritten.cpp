// count_rewritten: the number of lines of a program that a rule of the
// module rewriter applies to, for the time per rewritten line that
// run-benchmarks prints.
//
//   count_rewritten --type U --stem ORDERS FILE
//
// Lines end at CR or CR LF, as the generated programs have them; the file
// is read in chunks, so its size does not matter.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/module_rewriter.h"
#include "convert/rename_tables.h"
#include "profiles/conversion_profile.h"

namespace {

[[noreturn]] void usage() {
    std::fputs("usage: count_rewritten --type U|I|R --stem NAME FILE\n", stderr);
    std::exit(2);
}

const korvat::rename_table& table_of(const korvat::rename_tables& tables, std::string_view type) {
    if (type == "U") return tables.update;
    if (type == "I") return tables.inquiry;
    if (type == "R") return tables.report;
    usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || std::string_view(argv[1]) != "--type" || std::string_view(argv[3]) != "--stem") usage();
    const std::string stem = argv[4];
    const korvat::rename_tables tables = korvat::build_rename_tables(stem, korvat::korvat_profile);
    const korvat::rename_table& table = table_of(tables, argv[2]);
    std::FILE* file = std::fopen(argv[5], "rb");
    if (file == nullptr) {
        std::perror(argv[5]);
        return 1;
    }
    std::string chunk(std::size_t{1} << 20, '\0');
    std::string line;
    bool after_carriage_return = false;
    unsigned long long rewritten = 0;
    for (std::size_t got = 0; (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
        for (char byte : std::string_view(chunk).substr(0, got)) {
            const bool line_feed_of_line_end = after_carriage_return && byte == '\n';
            after_carriage_return = byte == '\r';
            if (line_feed_of_line_end) continue;
            if (byte != '\r') {
                line += byte;
                continue;
            }
            rewritten += korvat::module_line_may_change(line, table, stem);
            line.clear();
        }
    }
    if (!line.empty()) rewritten += korvat::module_line_may_change(line, table, stem);
    std::fclose(file);
    std::printf("%llu\n", rewritten);
    return 0;
}
