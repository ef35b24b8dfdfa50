#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bank.hpp"

namespace varnelle {

inline constexpr int PASS_PCT = 70;
inline constexpr const char* NOT_TESTED = "Not tested";
inline constexpr const char* WEAK = "Weak";
inline constexpr const char* DEVELOPING = "Developing";
inline constexpr const char* STRONG = "Strong";

struct TopicStat {
    long long attempts = 0;
    long long correct = 0;
    double mastery = 0;
    std::optional<int> pct;
    std::string status;
};

// Adds mastery, pct and status from attempts and correct.
void finish_stat(TopicStat& stat);

// Ordered maps, kept as vectors of pairs in the bank's order.
using TopicStats = std::vector<std::pair<TopicKey, TopicStat>>;
using DomainStats = std::vector<std::pair<std::string, TopicStat>>;

}  // namespace varnelle
