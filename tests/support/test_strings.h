#pragma once
// Small texts that many tests build.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvat::tests {

inline std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
}

// A case's description as a test name: gtest takes letters, digits and _.
inline std::string test_name(std::string description) {
    for (char& ch : description)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return description;
}

}  // namespace korvat::tests
