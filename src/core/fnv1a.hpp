#pragma once

#include <string>
#include <string_view>

namespace varnelle {

// 64-bit FNV-1a of bytes as 16 lower-case hex digits: the same on every platform, so the values
// kept in the journal and the archive stay valid. Hashing pieces one after another equals hashing
// them joined.
std::string fnv1a_hex(std::string_view bytes);

}  // namespace varnelle
