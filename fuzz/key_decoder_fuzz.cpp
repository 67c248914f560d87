// Arbitrary terminal bytes through the key decoder. The input is cut into
// bursts at each 0xFF 0xFE pair: between bursts the escape timeout passes.
// Every key must be a DOS key text, nothing may stay pending after a
// timeout, and how the bytes of a burst are split into reads must not
// change the keys. A burst that starts with a report or string that is no
// key (mouse, OSC, DCS, APC, PM) and goes on with plain ASCII gives exactly
// those characters.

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

bool printable(char c) { return c >= 0x20 && c < 0x7f; }

// The length of the mouse report or string that begins the burst; 0 if none.
std::size_t leading_non_key(std::string_view burst) {
    if (burst.starts_with("\x1b[M")) return burst.size() >= 6 ? 6 : 0;
    if (burst.starts_with("\x1b[<")) {
        std::size_t end = burst.find_first_not_of("0123456789;", 3);
        return end != std::string_view::npos && (burst[end] == 'M' || burst[end] == 'm') ? end + 1 : 0;
    }
    if (burst.size() < 3 || burst[0] != '\x1b' || std::string_view("]P_^").find(burst[1]) == std::string_view::npos)
        return 0;
    std::size_t at = 2;
    while (at < burst.size() && printable(burst[at])) ++at;
    if (at == 2) return 0;  // ESC P alone may be Alt-P
    if (at < burst.size() && burst[at] == '\x07') return at + 1;
    if (burst.substr(at).starts_with("\x1b\\")) return at + 2;
    return 0;
}

// True when every byte is plain ASCII; the empty text is not.
bool plain_text(std::string_view text) {
    bool plain = !text.empty();
    for (char c : text) plain = plain && printable(c);
    return plain;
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
        const std::size_t keys_before = keys.size();
        std::size_t read = step == 0 ? burst.size() : step;
        for (std::size_t at = 0; at < burst.size(); at += read) {
            decoder.feed(burst.substr(at, read));
            drain(decoder, keys);
        }
        decoder.timeout();
        if (decoder.waiting()) std::abort();
        drain(decoder, keys);
        // Plain ASCII typed from rest is exactly its characters, with or
        // without a report or string before it.
        std::string_view text = burst.substr(leading_non_key(burst));
        if (plain_text(text)) {
            if (keys.size() - keys_before != text.size()) std::abort();
            for (std::size_t i = 0; i < text.size(); ++i)
                if (keys[keys_before + i] != std::string(1, text[i])) std::abort();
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
