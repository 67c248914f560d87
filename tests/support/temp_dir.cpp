/*
 * Gives tests a private directory and a way to run inside it, each undone by a destructor. Files
 * are read and written as binary, so the bytes compare exactly. The clean-up passes error codes to
 * the filesystem calls, while failures in the set-up throw.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace korvat::tests {

temp_dir::temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvat-test-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    // Read-only files made by the tests must not keep the directory alive.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    // Comes after the permissions pass, since entries cannot be removed from a directory without
    // write permission.
    std::filesystem::remove_all(path_, ignored);
}

void temp_dir::write_file(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too: writing to a stream that did not open leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

std::string temp_dir::read_file(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) throw std::runtime_error("no file " + std::string(name));
    std::ostringstream bytes;
    // An empty file sets failbit on bytes here, but str() still gives the empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool temp_dir::exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

std::string temp_dir::listing() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so without the sort the listing could differ between
    // runs.
    std::sort(names.begin(), names.end());
    std::string text;
    for (auto& name : names) text += name + "\n";
    return text;
}

working_directory::working_directory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    // The working directory belongs to the whole process, so other threads see the change, and
    // nested objects must end in reverse order.
    std::filesystem::current_path(dir);
}

working_directory::~working_directory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace korvat::tests
