#pragma once
// The records of a dBase data file (.DBF), read from its bytes as they lie
// on disk: the header's record count and sizes, the field descriptors, then
// the fixed-length records. Enough to check what an application wrote,
// without the runtime that wrote it.

#include <string>
#include <string_view>
#include <vector>

namespace korvat::tests {

struct dbf_field {
    std::string name;
    char type = 'C';
    std::size_t length = 0;
};

struct dbf_record {
    bool deleted = false;
    std::vector<std::string> values;  // one per field, trailing blanks cut off
};

struct dbf_table {
    std::vector<dbf_field> fields;
    std::vector<dbf_record> records;
};

// Throws std::runtime_error, saying what is wrong, when the bytes are not a
// whole data file: a header, descriptors or records cut short, or record
// sizes that do not add up.
dbf_table read_dbf(std::string_view bytes);

}  // namespace korvat::tests
