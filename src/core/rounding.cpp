#include "core/rounding.hpp"

#include <cmath>

namespace varnelle {

long long round_half_even(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return static_cast<long long>(lower);
    if (diff > 0.5) return static_cast<long long>(lower) + 1;
    const auto low = static_cast<long long>(lower);
    return (low % 2 == 0) ? low : low + 1;
}

int percent(long long count, long long total) {
    return static_cast<int>(round_half_even(100.0 * static_cast<double>(count) / static_cast<double>(total)));
}

}  // namespace varnelle
