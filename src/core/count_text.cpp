#include "core/count_text.hpp"

namespace varnelle {

std::string count_of(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace varnelle
