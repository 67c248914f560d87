/*
 * Builds synthetic program text for the benchmarks out of lines that end in CR LF. A generator
 * writes the head once and then whole blocks, until it is done or its caller has enough text; the
 * options pick menu, short or ordinary blocks. Names, statements and counts are drawn from one
 * seeded sequence, so equal options and profile give equal bytes, and adding or reordering a draw
 * changes what follows it. The functions after the generator drive it to a given size or make
 * special inputs without it.
 */
#include "bench/program_generator.h"

#include <algorithm>
#include <array>

namespace korvat::bench {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view crlf = "\r\n";

// Statements that match no conversion rule: most lines of a real program.
constexpr std::array plain_statements{
    "@ 10, 5 say \"Customer number:\" get m_custno picture \"@!\""sv,
    "@ 12, 5 say \"Name...........:\" get m_name"sv,
    "read"sv,
    "store space(30) to m_name"sv,
    "replace cust_name with m_name, cust_city with m_city"sv,
    "if lastkey() = 27"sv,
    "   return"sv,
    "endif"sv,
    "seek m_custno"sv,
    "if .not. found()"sv,
    "   store .t. to new_rec"sv,
    "else"sv,
    "   store .f. to new_rec"sv,
    "endif"sv,
    "set color to w+/b"sv,
    "? \"Total for the period:\", str(m_total, 12, 2)"sv,
    "store recno() to m_recno"sv,
    "go m_recno"sv,
    "private m_answer, m_count"sv,
    "m_count = m_count + 1"sv,
    "* Keep the record pointer where the user left it."sv,
};

// Short statements of plain lines, for the program of short lines.
constexpr std::array short_statements{
    "read"sv,
    "endif"sv,
    "seek m_custno"sv,
    "replace qty with m_qty"sv,
    "if .not. found()"sv,
    "go m_recno"sv,
    "store 0 to m_total"sv,
    "m_count = m_count + 1"sv,
};

constexpr std::array menu_programs{
    "CUSTINQ"sv, "CUSTUPD"sv, "ORDRPT"sv,   "STOCKUPD"sv, "SUPPLINQ"sv,
    "INVRPT"sv,  "SUBMENU"sv, "PARTSUPD"sv, "STAFF"sv,    "ACCOUNTS"sv,
};

void append_line(std::string& out, std::size_t indent, std::string_view text) {
    out.append(indent, ' ');
    out.append(text);
    out.append(crlf);
}

void append_line(std::string& out, std::size_t indent, std::string_view a, std::string_view b,
                 std::string_view c = {}) {
    out.append(indent, ' ');
    out.append(a);
    out.append(b);
    out.append(c);
    out.append(crlf);
}

// Returns a view, not a copy, so the names must outlive its use. Type M gets an empty one, because
// menu blocks draw their program names from menu_programs instead.
std::span<const std::string_view> names_of(char type, const conversion_profile& profile) {
    switch (type) {
        case 'U': return profile.update_names;
        case 'I': return profile.inquiry_names;
        case 'R': return profile.report_names;
        default: return {};
    }
}

}  // namespace

program_generator::program_generator(const generator_options& options, const conversion_profile& profile)
    : options_(options), names_(names_of(options.type, profile)), state_(options.seed) {}

// This is the SplitMix64 step: the state advances by a fixed odd constant and a copy of it is
// mixed into the result. Because the state moves before mixing, a seed of 0 works like any other.
std::uint64_t program_generator::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Needs a type with names; the menu paths do not come here, since their list is empty.
std::string_view program_generator::any_generic_name() { return names_[below(names_.size())]; }

void program_generator::append_head(std::string& out) {
    append_line(out, 0, "* Program.: ", options_.stem, ".PRG");
    append_line(out, 0, "* Notice..: Made for measuring the converter; not a real application.");
    append_line(out, 0, "*");
    append_line(out, 0, "PROCEDURE ", options_.stem);
    append_line(out, 0, "set talk off");
    if (options_.type == 'M') {
        append_line(out, 0, "do while .t.");
        // Leaves before the call below, which would have no name to draw for a menu.
        return;
    }
    append_line(out, 0, "use orders index orders.ndx, ordname.ndx");
    append_line(out, 0, "do ", any_generic_name());
    append_line(out, 0, "return");
}

void program_generator::append_statement(std::string& out) {
    // Of 40 picks, 0 to 5 call a generic name (0 with a parameter), 6 sets a filter, 7 sets
    // indexes and 8 is a blank line. The other 31 wrap around the 21 plain statements, so 25 gives
    // index 4, the replace line, and each statement can occur.
    std::size_t pick = below(40);
    if (pick < 6) {
        append_line(out, 6, "do ", any_generic_name(), pick == 0 ? " with 2"sv : ""sv);
    } else if (pick == 6) {
        append_line(out, 3, "set filter to &filt_str");
    } else if (pick == 7) {
        append_line(out, 3, "set index to orders.ndx, ordname.ndx");
    } else if (pick == 8) {
        append_line(out, 0, "");
    } else {
        append_line(out, 3, plain_statements[pick % plain_statements.size()]);
    }
}

void program_generator::append_module_block(std::string& out) {
    std::string_view name = any_generic_name();
    append_line(out, 0, "");
    append_line(out, 0, "*****************************************************");
    append_line(out, 0, "* Procedure.: ", name, ", part of the generated program");
    append_line(out, 0, "*****************************************************");
    append_line(out, 0, "procedure ", name);
    append_line(out, 0, "parameters mode");
    // Gives 8 to 23 statements, so blocks differ in length but stay small beside the sizes asked
    // for.
    std::size_t statements = 8 + below(16);
    for (std::size_t i = 0; i < statements; ++i) append_statement(out);
    append_line(out, 0, "return");
}

// A procedure of short lines, about 21 bytes each with the line end, half
// of which a rule rewrites: the declaration, calls, and index names.
void program_generator::append_short_block(std::string& out) {
    std::string_view name = any_generic_name();
    append_line(out, 0, "procedure ", name);
    std::size_t statements = 6 + below(8);
    for (std::size_t i = 0; i < statements; ++i) {
        std::size_t pick = below(16);
        if (pick < 5) {
            append_line(out, 6, "do ", any_generic_name());
        } else if (pick == 5) {
            append_line(out, 6, "do ", any_generic_name(), " with m_mode");
        } else if (pick == 6) {
            append_line(out, 6, "set index to orders.ndx");
        } else if (pick == 7) {
            append_line(out, 6, "? \"Total:\", str(m_total)");
        } else {
            // Picks 8 to 15 land on the eight short statements once each, so these are equally
            // likely.
            append_line(out, 6, short_statements[pick % short_statements.size()]);
        }
    }
    append_line(out, 0, "return");
}

void program_generator::append_menu_block(std::string& out) {
    append_line(out, 3, "clear");
    append_line(out, 3, "@ 3, 10 say \"Main menu\"");
    append_line(out, 3, "wait \"Choose: \" to choice");
    append_line(out, 3, "do case");
    std::size_t choices = 3 + below(6);
    // With a call limit the last block is cut to what remains: with 10 asked for and 8 made, it
    // gets at most 2 choices. The cap also keeps calls_ from passing the limit, which would make
    // this unsigned difference wrap.
    if (options_.calls != 0) choices = std::min(choices, options_.calls - calls_);
    calls_ += choices;
    for (std::size_t i = 1; i <= choices; ++i) {
        std::string_view called = menu_programs[below(menu_programs.size())];
        append_line(out, 3, "case choice = \"", std::to_string(i), "\"");
        // The conversion benchmark counts "if file(" in the text to know how many answers to type
        // ahead, so changing this wording changes its dialogue.
        append_line(out, 6, "if file('", called, ".PRG')");
        append_line(out, 9, "set procedure to ", called);
        append_line(out, 9, "do ", called);
        append_line(out, 6, "else");
        append_line(out, 9, "wait '", called, " not found'");
        append_line(out, 9, "clear");
        append_line(out, 6, "endif");
    }
    append_line(out, 3, "endcase");
    if (++blocks_ % 50 == 0) append_line(out, 0, "enddo");
}

void program_generator::append_block(std::string& out) {
    if (options_.type == 'M') {
        append_menu_block(out);
    } else if (options_.short_lines) {
        append_short_block(out);
    } else {
        append_module_block(out);
    }
}

// Stops only between blocks, so the text may run past size by part of a block; the extra reserve
// leaves room for that. When calls is set, size no longer ends the loop and serves only as the
// reservation.
std::string generate_program(const generator_options& options, const conversion_profile& profile, std::size_t size) {
    program_generator generator(options, profile);
    std::string out;
    out.reserve(size + 4096);
    generator.append_head(out);
    while (!generator.done() && (options.calls != 0 || out.size() < size)) generator.append_block(out);
    return out;
}

// Repeats one line of 19 bytes, so the result is rounded up to whole lines: a size of 20 gives 38
// bytes, and 0 gives an empty program.
std::string every_line_rewritten(std::size_t size) {
    constexpr std::string_view line = "      do chk_fils\r\n";
    std::string program;
    program.reserve(size + line.size());
    while (program.size() < size) program += line;
    return program;
}

std::string with_cr_line_ends(std::string_view program) {
    std::string out;
    out.reserve(program.size());
    for (std::size_t at = 0; at < program.size(); ++at) {
        // Steps over the CR of a CR LF pair, whose LF then becomes the single CR. A lone LF
        // becomes CR too and a lone CR stays, so "a\r\nb\n" turns into "a\rb\r". The bounds test
        // covers a CR that is the last byte.
        if (program[at] == '\r' && at + 1 < program.size() && program[at + 1] == '\n') ++at;
        out += program[at] == '\n' ? '\r' : program[at];
    }
    return out;
}

// The size leaves out the line end, so the result is two bytes longer. The last repeat is cut to
// fit: for 60, the 53 bytes of words are followed by their first 7.
std::string generate_single_line(std::size_t size) {
    constexpr std::string_view words = "* the customer file keeps one record per account and ";
    std::string line;
    line.reserve(size + 2);
    while (line.size() < size) line.append(words.substr(0, std::min(words.size(), size - line.size())));
    line.append(crlf);
    return line;
}

}  // namespace korvat::bench
