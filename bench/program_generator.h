#pragma once
// Makes large programs in the style the generator writes, for measuring the
// converter: procedures that call the generic procedures, filter statements,
// index names, comments and, for Menu programs, the file-test blocks around
// each call. The same options and seed give the same bytes on any machine.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "profiles/conversion_profile.h"

namespace korvat::bench {

struct generator_options {
    char type = 'U';              // 'U', 'I', 'R' or 'M'
    std::string stem = "ORDERS";  // the main procedure is PROCEDURE + stem
    std::uint64_t seed = 1;
    bool short_lines = false;  // U, I, R: lines of about 21 bytes, half of them rewritten
    std::size_t calls = 0;     // M: the program ends after this many calls (0: no limit)
};

class program_generator {
public:
    // The names of the generic procedures come from profile; options.type
    // must be one of U, I, R, M.
    program_generator(const generator_options& options, const conversion_profile& profile);

    // Appends the program's opening lines: the header comment and the main
    // procedure. Call once, first.
    void append_head(std::string& out);

    // Appends one further block of lines (a procedure, or for a Menu a
    // group of menu choices). Every line ends with CR LF.
    void append_block(std::string& out);

    // Whether the program has all the calls that options.calls asks for.
    bool done() const { return options_.calls != 0 && calls_ >= options_.calls; }

private:
    std::uint64_t next();  // splitmix64: the same on every platform
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    std::string_view any_generic_name();
    void append_statement(std::string& out);
    void append_module_block(std::string& out);
    void append_short_block(std::string& out);
    void append_menu_block(std::string& out);

    generator_options options_;
    std::span<const std::string_view> names_;
    std::uint64_t state_;
    std::size_t blocks_ = 0;
    std::size_t calls_ = 0;
};

// A whole program of at least size bytes: the head, then blocks until the
// size is reached (it stops at the end of a block, never inside a line), or
// for a Menu program with options.calls set, until it has that many calls.
std::string generate_program(const generator_options& options, const conversion_profile& profile, std::size_t size);

// An Update program of at least size bytes in which a rule rewrites every
// line: each one calls a generic procedure.
std::string every_line_rewritten(std::size_t size);

// The same text with each CR LF turned into a CR alone, so that no line is
// one the line loop's fast step can pass over with a run.
std::string with_cr_line_ends(std::string_view program);

// One line of exactly size bytes before its CR LF: a comment of ordinary
// words that no conversion rule matches, so every rule searches all of it.
std::string generate_single_line(std::size_t size);

}  // namespace korvat::bench
