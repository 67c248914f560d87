// The menu rewriter over a whole program, driven as the run drives it,
// against the rules written out step by step. Every read, write, question
// and answer is logged; the two logs must agree, also when the file ends
// inside a block or the answers run out.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "convert/menu_rewriter.h"
#include "fuzz/line_runs.h"

namespace {

// Cuts the fuzz input into at most eight short answers and the lines after them, then plays that
// script through run twice, with rewrite_menu_line and with reference_rewrite. Each pass has its
// own logged_io, which takes lines and answers from the front of its queues; the log is the result
// compared. The same text, remade as CR LF lines, then checks that menu_unchanged_lines ends its
// run before the first line menu_line_may_change accepts.
constexpr std::size_t npos = std::string::npos;

struct out_of_answers {};

class logged_io : public korvat::menu_io {
public:
    logged_io(std::deque<std::string> lines, std::deque<std::string> answers)
        : lines_(std::move(lines)), answers_(std::move(answers)) {}

    // Not logged, as the driver loop reads through it too. At the end the line keeps its old text,
    // which a rule reading on then goes on working with.
    bool next(std::string& line) {
        if (lines_.empty()) return false;
        line = std::move(lines_.front());
        lines_.pop_front();
        return true;
    }
    bool read_line(std::string& line) override {
        log_.push_back("read");
        return next(line);
    }
    void write_line(std::string_view line) override { log_.push_back("write " + std::string(line)); }
    void show_question(std::string_view question) override { log_.push_back("ask " + std::string(question)); }
    std::string read_answer() override {
        // Throwing is what ends a rule's wait for a valid answer once the queue is empty. run
        // catches it and returns the log so far.
        if (answers_.empty()) throw out_of_answers{};
        std::string answer = std::move(answers_.front());
        answers_.pop_front();
        log_.push_back("answer " + answer);
        return answer;
    }
    void driver_writes(const std::string& line) { log_.push_back("line " + line); }
    const std::vector<std::string>& log() const { return log_; }

private:
    std::deque<std::string> lines_;
    std::deque<std::string> answers_;
    std::vector<std::string> log_;
};

bool is_answer(const std::string& answer) { return answer == "M" || answer == "m" || answer == "P" || answer == "p"; }

void reference_rewrite(std::string& line, korvat::menu_io& io) {
    if (line.find("enddo") != npos) return;
    if (line.find("if file") != npos) {
        io.read_line(line);
        std::size_t p = line.find("set procedure to ");
        // The phrase is 17 characters long, so the name starts right behind it: "set procedure to
        // ABCDEF12" asks about ABCDEF.
        std::size_t start = p == npos ? 16 : p + 17;
        std::string called = start < line.size() ? line.substr(start, 6) : "";
        io.show_question("Is " + called + " a (M)enu program or a (P)rocedure");
        std::string answer = io.read_answer();
        while (!is_answer(answer)) answer = io.read_answer();
        if (answer == "M" || answer == "m") {
            // The line asked about is overwritten unwritten; after P it is written first.
            io.read_line(line);
            return;
        }
        io.write_line(line);
        io.read_line(line);
        std::size_t q = line.find("do ");
        // Keeps "do " and six characters: "  do ABCDEFGH" has q = 2, keeps 11 and becomes "  do
        // ABCDEF00".
        line = line.substr(0, q == npos ? 8 : q + 9) + "00";
        return;
    }
    if (line.find("else") != npos)
        for (int i = 0; i < 4; ++i) io.read_line(line);
}

template <typename Rewrite>
std::vector<std::string> run(const std::deque<std::string>& lines, const std::deque<std::string>& answers,
                             Rewrite rewrite) {
    logged_io io(lines, answers);
    std::string line;
    std::size_t driver_reads = 0;
    try {
        while (io.next(line)) {
            if (++driver_reads > lines.size()) std::abort();
            rewrite(line, io);
            io.driver_writes(line);
        }
    } catch (const out_of_answers&) {}
    // Every line ends up read once: nothing is read twice or skipped back.
    if (io.log().size() > 4 * lines.size() + answers.size() + 4) std::abort();
    // Failed reads are logged too: a lone "else" line gives four reads and one line entry, 5
    // against a limit of 4 + 0 + 4 = 8.
    return io.log();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::deque<std::string> answers;
    for (std::size_t n = input.ConsumeIntegralInRange<std::size_t>(0, 8); n > 0; --n)
        answers.push_back(input.ConsumeRandomLengthString(4));
    std::deque<std::string> lines;
    std::string rest = input.ConsumeRemainingBytesAsString();
    // With <=, empty text still gives one empty line, and "a\n" gives "a" and an empty one.
    for (std::size_t at = 0; at <= rest.size();) {
        std::size_t end = rest.find('\n', at);
        if (end == npos) end = rest.size();
        lines.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    auto engine = [](std::string& line, korvat::menu_io& io) { korvat::rewrite_menu_line(line, io); };
    if (run(lines, answers, engine) != run(lines, answers, reference_rewrite)) std::abort();
    const std::string plain = korvat::fuzzing::as_plain_lines(rest);
    korvat::fuzzing::check_unchanged_run(plain, korvat::menu_unchanged_lines(plain), korvat::menu_line_may_change);
    return 0;
}
