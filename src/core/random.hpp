#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace varnelle {

// The pseudo-random source, behind an interface so tests can fix or script it.
class Random {
public:
    virtual ~Random() = default;
    // Uniform real in [0, 1).
    virtual double uniform() = 0;
    // Uniform integer in [0, n); n > 0.
    virtual std::size_t below(std::size_t n) = 0;

    // Uniform Fisher-Yates shuffle.
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
    }
    // Index chosen with probability weights[i] / sum(weights); weights positive, not empty.
    std::size_t weighted_index(const std::vector<double>& weights);
};

// Mersenne Twister engine; the program seeds it from entropy, tests with a fixed seed.
class EngineRandom : public Random {
public:
    EngineRandom();                       // seeded from std::random_device
    explicit EngineRandom(std::uint64_t seed);
    double uniform() override;
    std::size_t below(std::size_t n) override;

private:
    std::mt19937_64 engine_;
};

// The one process-wide source, seeded from entropy on first use.
Random& process_random();

}  // namespace varnelle
