#pragma once
// What one conversion came to, as the driver tells the user: the first
// failure, with its DOS error, and where each text is. A file is named as
// holding a text only when the conversion knows that it does.

#include <string>
#include <utility>
#include <vector>

#include "files/dos_error.h"

namespace korvat {

struct conversion_outcome {
    dos_error failure = dos_error::none;  // none: the converted text is under the program's name
    std::vector<std::string> notes;       // what else the user must know, a line each
    std::string original;                 // the file holding the original text; empty when unknown
    std::string converted;                // the file holding the converted text; empty when none is known

    bool committed() const { return !failed(failure); }
};

// The first failure of one conversion, the one the user is told of, and
// what the report must add about it. It records nothing: the error trap
// has every failure already.
class conversion_failure {
public:
    // Keeps failure when it is the first; none, or any later one, changes nothing.
    void keep(dos_error failure) {
        if (!failed(first_)) first_ = failure;
    }
    void note(std::string line) { notes_.push_back(std::move(line)); }

    bool happened() const { return failed(first_); }
    dos_error first() const { return first_; }

    // The outcome of the failed conversion, without the files' names yet.
    conversion_outcome outcome() const {
        conversion_outcome told;
        told.failure = first_;
        told.notes = notes_;
        return told;
    }

private:
    dos_error first_ = dos_error::none;
    std::vector<std::string> notes_;
};

}  // namespace korvat
