// Arbitrary terminal bytes through the key decoder. The input is cut into
// bursts at each 0xFF 0xFE pair: between bursts the escape timeout passes.
// Every key must be a DOS key text, nothing may stay pending after a
// timeout, and how the bytes of a burst are split into reads must not
// change the keys.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

bool is_dos_key(const std::string& key) {
    if (key.size() == 1) return key[0] != '\0';
    // 0 and a scan code of the PC keyboard: 1 up to Alt-Tab (165).
    return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) >= 1 &&
           static_cast<unsigned char>(key[1]) <= 165;
}

std::vector<std::string_view> bursts_of(std::string_view bytes) {
    std::vector<std::string_view> bursts;
    for (std::size_t at = 0;;) {
        std::size_t cut = bytes.find("\xff\xfe", at);
        if (cut == std::string_view::npos) {
            bursts.push_back(bytes.substr(at));
            return bursts;
        }
        bursts.push_back(bytes.substr(at, cut - at));
        at = cut + 2;
    }
}

void drain(korvat::key_decoder& decoder, std::vector<std::string>& keys) {
    while (decoder.has_key()) {
        std::string key = decoder.next_key();
        if (!is_dos_key(key)) std::abort();
        keys.push_back(std::move(key));
    }
}

// Feeds each burst in reads of `step` bytes (0: the whole burst at once).
std::vector<std::string> decode(const std::vector<std::string_view>& bursts, std::size_t step) {
    korvat::key_decoder decoder;
    std::vector<std::string> keys;
    for (std::string_view burst : bursts) {
        std::size_t read = step == 0 ? burst.size() : step;
        for (std::size_t at = 0; at < burst.size(); at += read) {
            decoder.feed(burst.substr(at, read));
            drain(decoder, keys);
        }
        decoder.timeout();
        if (decoder.waiting()) std::abort();
        drain(decoder, keys);
        // A burst of plain ASCII typed from rest is exactly its characters.
        bool plain = !burst.empty();
        for (char c : burst) plain = plain && c >= 0x20 && c < 0x7f;
        if (plain) {
            if (keys.size() < burst.size()) std::abort();
            for (std::size_t i = 0; i < burst.size(); ++i)
                if (keys[keys.size() - burst.size() + i] != std::string(1, burst[i])) std::abort();
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> bursts = bursts_of(bytes);
    const std::vector<std::string> whole = decode(bursts, 0);
    if (whole.size() > size) std::abort();  // no key without a byte of its own
    for (std::size_t step : {1, 2, 3, 5})
        if (decode(bursts, step) != whole) std::abort();
    return 0;
}
