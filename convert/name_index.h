#pragma once
// Which of the generic procedure names of one table a text begins with.
// The names are grouped by their first byte and each is compared with the
// text eight bytes at a time, so a line costs a few word compares per "do "
// or "procedure " in it, not one search per name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class name_index {
public:
    static constexpr std::size_t no_name = static_cast<std::size_t>(-1);

    name_index();
    // Names keep their position in the span (0-based); an empty name is
    // never found, and of two equal names the first one is kept.
    explicit name_index(std::span<const std::string_view> names);

    // Position of the lowest-placed name that text begins with, or no_name.
    // In the header: it is asked once or twice for nearly every line a rule
    // changes, and a call would cost as much as the compares.
    std::size_t lowest_prefix_of(std::string_view text) const {
        if (text.empty()) return no_name;
        const auto first = static_cast<unsigned char>(text.front());
        const std::uint64_t head = head_of(text);
        for (std::uint32_t at = group_start_[first]; at < group_start_[first + 1]; ++at) {
            const name& candidate = names_[at];
            // A name longer than the text, or than eight bytes, is looked at further.
            if (((head ^ candidate.head) & candidate.mask) == 0 && candidate.size <= text.size() &&
                (candidate.tail.empty() || text.substr(word_size).starts_with(candidate.tail)))
                return candidate.position;
        }
        return no_name;
    }

private:
    static constexpr std::size_t word_size = sizeof(std::uint64_t);

    // The first bytes of text (up to eight) as a word, zeros behind a
    // shorter text. Built the same way for the names and the text, so that
    // equal bytes give equal words whatever the byte order of the machine.
    static std::uint64_t head_of(std::string_view text) {
        std::uint64_t head = 0;
        if (text.size() >= word_size)
            std::memcpy(&head, text.data(), word_size);
        else
            std::memcpy(&head, text.data(), text.size());
        return head;
    }

    struct name {
        std::uint64_t head = 0;  // the first eight bytes, zeros behind a shorter name
        std::uint64_t mask = 0;  // all ones over the bytes of head that the name holds
        std::string tail;        // the bytes after the first eight
        std::size_t size = 0;
        std::size_t position = 0;
        unsigned char first = 0;
    };

    // The names that begin with byte b are names_[group_start_[b]] up to
    // names_[group_start_[b + 1]], in the order of their positions.
    std::array<std::uint32_t, 257> group_start_{};
    std::vector<name> names_;
};

}  // namespace korvat
