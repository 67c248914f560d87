/*
 * Turns the bytes of a data file into fields and records, checking each size before the bytes it
 * covers are read. The header gives the record count, where the records start and their length;
 * the descriptors then give the field lengths by which each record is cut up.
 */
#include "tests/compile/dbf_table.h"

#include <stdexcept>

namespace korvat::tests {

namespace {

constexpr std::size_t header_size = 32;
constexpr std::size_t descriptor_size = 32;
constexpr char descriptors_end = '\x0d';

// Goes from the highest byte down: the bytes 0x41 0x01 give 1 * 256 + 65 = 321. The caller makes
// sure that at + count lies within bytes.
std::size_t little_endian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::size_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string without_trailing_blanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// Needs data_start to be within bytes, as read_dbf has checked. With data_start 97, descriptors at
// 32 and 64 are read and the end mark is expected at 96 at the latest.
std::vector<dbf_field> read_fields(std::string_view bytes, std::size_t data_start) {
    std::vector<dbf_field> fields;
    for (std::size_t at = header_size;; at += descriptor_size) {
        if (at >= data_start) throw std::runtime_error("the field descriptors have no end mark");
        if (bytes[at] == descriptors_end) break;
        if (at + descriptor_size > data_start) throw std::runtime_error("a field descriptor runs into the records");
        // The name ends at its first NUL or fills all 11 bytes; the length is a single byte, so at
        // most 255.
        std::string_view name = bytes.substr(at, 11);
        fields.push_back(
            {std::string(name.substr(0, name.find('\0'))), bytes[at + 11], little_endian(bytes, at + 16, 1)});
    }
    return fields;
}

}  // namespace

dbf_table read_dbf(std::string_view bytes) {
    if (bytes.size() < header_size + 1) throw std::runtime_error("shorter than a header");
    const std::size_t count = little_endian(bytes, 4, 4);
    const std::size_t data_start = little_endian(bytes, 8, 2);
    const std::size_t record_size = little_endian(bytes, 10, 2);
    if (data_start > bytes.size()) throw std::runtime_error("header longer than the file");

    dbf_table table;
    table.fields = read_fields(bytes, data_start);
    // Fields of 10 and 5 bytes need a record size of 16. Starting at 1 also rules out empty
    // records, so record[0] below exists.
    std::size_t fields_size = 1;  // the deletion flag
    for (const dbf_field& field : table.fields) fields_size += field.length;
    if (fields_size != record_size) throw std::runtime_error("fields and record size differ");
    if (data_start + count * record_size > bytes.size()) throw std::runtime_error("records cut short");

    for (std::size_t r = 0; r < count; ++r) {
        std::string_view record = bytes.substr(data_start + r * record_size, record_size);
        dbf_record read{record[0] == '*', {}};
        std::size_t at = 1;
        for (const dbf_field& field : table.fields) {
            read.values.push_back(without_trailing_blanks(record.substr(at, field.length)));
            at += field.length;
        }
        table.records.push_back(std::move(read));
    }
    return table;
}

}  // namespace korvat::tests
