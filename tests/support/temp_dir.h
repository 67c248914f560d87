#pragma once
// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace korvat::tests {

class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    void write_file(std::string_view name, std::string_view bytes) const;
    std::string read_file(std::string_view name) const;  // throws when missing
    bool exists(std::string_view name) const;
    std::string listing() const;  // the names in it, sorted, one per line

private:
    std::filesystem::path path_;
};

// The bytes of the file; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path);

// Runs the body with the process's working directory set to dir.
class working_directory {
public:
    explicit working_directory(const std::filesystem::path& dir);
    ~working_directory();
    working_directory(const working_directory&) = delete;
    working_directory& operator=(const working_directory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace korvat::tests
