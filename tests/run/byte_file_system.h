#pragma once
// An in-memory file for the reader and writer tests: reads give the bytes
// of input in pieces of at most the buffer's size, writes append to output.
// Every other operation is refused.

#include <algorithm>
#include <cstring>
#include <string>

#include "files/file_system.h"

namespace korvat::testing {

class byte_file_system : public file_system {
public:
    explicit byte_file_system(std::string bytes = {}) : input(std::move(bytes)) {}

    std::string input;
    std::size_t position = 0;
    std::string output;

    int read(file_handle, std::span<char> buffer, std::size_t& got) override {
        got = std::min(buffer.size(), input.size() - position);
        if (got != 0) std::memcpy(buffer.data(), input.data() + position, got);
        position += got;
        return 0;
    }
    int write(file_handle, std::span<const char> bytes) override {
        output.append(bytes.data(), bytes.size());
        return 0;
    }
    int open_for_reading(std::string_view, file_handle&, std::string&) override { return refused; }
    int open_for_writing(std::string_view, file_handle&) override { return refused; }
    int sync(file_handle) override { return refused; }
    int close(file_handle) override { return refused; }
    int remove(std::string_view) override { return refused; }
    int rename(std::string_view, std::string_view) override { return refused; }
    int sync_directory(std::string_view) override { return refused; }

private:
    static constexpr int refused = 5;
};

}  // namespace korvat::testing
