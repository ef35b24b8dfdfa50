#include "core/random.hpp"

#include <cmath>
#include <numeric>

namespace varnelle {

std::size_t Random::weighted_index(const std::vector<double>& weights) {
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    double target = uniform() * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (target < weights[i]) return i;
        target -= weights[i];
    }
    return weights.size() - 1;  // rounding left a sliver past the last weight
}

EngineRandom::EngineRandom() : engine_(std::random_device{}()) {}

EngineRandom::EngineRandom(std::uint64_t seed) : engine_(seed) {}

double EngineRandom::uniform() {
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    return u < 1.0 ? u : std::nextafter(1.0, 0.0);  // the distribution may round up to 1
}

std::size_t EngineRandom::below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
}

Random& process_random() {
    static EngineRandom source;
    return source;
}

}  // namespace varnelle
