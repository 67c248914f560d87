#pragma once
// A file system of one read-only file held in memory, for the fuzz targets.
// A read hands out at most read_limit bytes, as a pipe or a slow disk may.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "files/dos_error.h"
#include "files/file_system.h"

namespace korvat::fuzzing {

class memory_file : public file_system {
public:
    memory_file(std::string_view bytes, std::size_t read_limit) : bytes_(bytes), read_limit_(read_limit) {}

    int open_for_reading(std::string_view, file_handle& handle, std::string& disk_name) override {
        handle = 3;
        disk_name = "FUZZ.PRG";
        position_ = 0;
        return 0;
    }
    int open_for_writing(std::string_view, file_handle&) override { return dos_error::path_file_access_error; }
    int read(file_handle, std::span<char> buffer, std::size_t& got) override {
        got = std::min({buffer.size(), read_limit_, bytes_.size() - position_});
        if (got > 0) std::memcpy(buffer.data(), bytes_.data() + position_, got);
        position_ += got;
        ++reads_;
        return 0;
    }
    int write(file_handle, std::span<const char>) override { return dos_error::path_file_access_error; }
    int sync(file_handle) override { return 0; }
    int close(file_handle) override { return 0; }
    int remove(std::string_view) override { return dos_error::file_not_found; }
    int rename(std::string_view, std::string_view) override { return dos_error::file_not_found; }
    int sync_directory(std::string_view) override { return 0; }

    std::size_t reads() const { return reads_; }

private:
    std::string_view bytes_;
    std::size_t read_limit_;
    std::size_t position_ = 0;
    std::size_t reads_ = 0;
};

}  // namespace korvat::fuzzing
