// sed_rules: writes the rules of korvat for one program as a GNU sed
// script, the same rules a user would write by hand, to time sed on the
// same work. The script depends on the name stem, so it is made for each
// program converted.
//
//   sed_rules --type U|I|R --stem NAME > rules.sed
//   LC_ALL=C sed -f rules.sed NAME.PRG > converted
//
// Lines end with CR LF in the program file, so every whole-line
// replacement puts the CR back. The first rule whose pattern is found is
// the only one applied (b ends the cycle).

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "profiles/conversion_profile.h"

namespace {

[[noreturn]] void usage() {
    std::fputs("usage: sed_rules --type U|I|R --stem NAME\n", stderr);
    std::exit(2);
}

// Text with a backslash before each byte of special.
std::string escaped(std::string_view text, std::string_view special) {
    std::string out;
    for (char byte : text) {
        if (special.find(byte) != std::string_view::npos) out += '\\';
        out += byte;
    }
    return out;
}

// Text that stands for itself in a basic regular expression between slashes.
std::string pattern_of(std::string_view text) { return escaped(text, ".[]*^$\\/"); }

// Text that stands for itself in the replacement of s.
std::string replacement_of(std::string_view text) { return escaped(text, "\\/&"); }

void rule(std::string_view pattern, std::string_view command) {
    std::printf("/%s/{\n%s\nb\n}\n", pattern_of(pattern).c_str(), std::string(command).c_str());
}

// Replaces the whole line, its CR put back.
void whole_line(std::string_view pattern, std::string_view line) {
    rule(pattern, "s/.*/" + replacement_of(line) + "\\r/");
}

// Replaces the first match only.
void first_match(std::string_view pattern, std::string_view replacement) {
    rule(pattern, "s/" + pattern_of(pattern) + "/" + replacement_of(replacement) + "/");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string_view(argv[1]) != "--type" || std::string_view(argv[3]) != "--stem") usage();
    const std::string_view type = argv[2];
    const std::string stem = argv[4];
    const korvat::conversion_profile& profile = korvat::korvat_profile;
    std::span<const std::string_view> names;
    if (type == "U")
        names = profile.update_names;
    else if (type == "I")
        names = profile.inquiry_names;
    else if (type == "R")
        names = profile.report_names;
    else
        usage();

    std::puts("# The main procedure.");
    whole_line("PROCEDURE " + stem, "PROCEDURE " + stem + "00");
    std::puts("# The filter statement becomes four lines.");
    rule("set filter to &filt_str",
         "s/.*/      set filter to\\r\\n      if '' <> trim(filt_str)\\r\\n        set filter to \\&filt_str\\r\\n"
         "      endif\\r/");
    std::puts("# The first index name.");
    first_match(".ndx", ".ntx");
    std::puts("# The generic procedures, declared or called, in the order of the table.");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name(names[i]);
        const std::string new_name = stem + std::to_string(i + 1);
        whole_line("procedure " + name, "procedure " + new_name);
        first_match("do " + name, "do " + new_name);
    }
    return 0;
}
