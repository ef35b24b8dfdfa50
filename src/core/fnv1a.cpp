#include "core/fnv1a.hpp"

#include <cstdint>

namespace varnelle {

std::string fnv1a_hex(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    std::string text(16, '0');
    for (std::size_t n = text.size(); n-- > 0; hash >>= 4) text[n] = "0123456789abcdef"[hash & 0xFu];
    return text;
}

}  // namespace varnelle
