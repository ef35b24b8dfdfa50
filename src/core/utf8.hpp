#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace varnelle {

// One well-formed UTF-8 sequence: its code point and its length in bytes.
struct Utf8Char {
    char32_t code_point = 0;
    std::size_t length = 0;
};

// Decodes the sequence that starts at text[offset]; nothing when it is ill-formed
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::optional<Utf8Char> decode_utf8_at(std::string_view text, std::size_t offset);

// Offset of the first ill-formed sequence, or nothing when the whole text is valid UTF-8.
std::optional<std::size_t> first_invalid_utf8(std::string_view text);

}  // namespace varnelle
