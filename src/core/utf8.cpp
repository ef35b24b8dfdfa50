#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace varnelle {

std::optional<Utf8Char> decode_utf8_at(std::string_view text, std::size_t offset) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Utf8Char{lead, 1};

    std::size_t length = 0;
    char32_t code_point = 0;
    // Bounds of the second byte; they exclude overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return std::nullopt;
    }
    if (text.size() - offset < length || byte(1) < low || byte(1) > high) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return std::nullopt;
        code_point = (code_point << 6) | (byte(i) & 0x3Fu);
    }
    return Utf8Char{code_point, length};
}

std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::uint64_t word = 0;
        if (text.size() - offset >= sizeof word) {  // eight ASCII bytes at a time: most files are ASCII
            std::memcpy(&word, text.data() + offset, sizeof word);
            if ((word & HIGH_BITS) == 0) {
                offset += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            ++offset;
            continue;
        }
        const auto decoded = decode_utf8_at(text, offset);
        if (!decoded) return offset;
        offset += decoded->length;
    }
    return std::nullopt;
}

}  // namespace varnelle
