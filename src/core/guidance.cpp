#include "core/guidance.hpp"

#include <algorithm>

#include "core/rounding.hpp"

namespace varnelle {

std::vector<std::string> areas_below_target(const Readiness& readiness) {
    std::vector<const AreaReadiness*> below;
    for (const AreaReadiness& area : readiness.areas)
        if (area.cost > 0) below.push_back(&area);
    std::stable_sort(below.begin(), below.end(), [](const auto* a, const auto* b) { return a->cost > b->cost; });
    std::vector<std::string> ids;
    for (const auto* area : below) ids.push_back(area->domain_id);
    return ids;
}

std::optional<NextStep> next_step(const Progress& progress, const Readiness& readiness) {
    const auto sessions = progress.data.find("sessions");
    if (sessions == progress.data.end() || !sessions->is_array()) return std::nullopt;
    const bool diagnosed = std::any_of(sessions->begin(), sessions->end(), [](const Json& s) {
        return s.is_object() && s.value("mode", Json()) == MODE_DIAGNOSTIC;
    });
    if (!diagnosed) return std::nullopt;
    const std::vector<std::string> below = areas_below_target(readiness);
    NextStep step;
    if (!below.empty()) step.drill = below[0];
    if (below.size() > 1) step.practise = below[1];
    return step;
}

SessionOutcome session_outcome(const Bank& bank, const std::vector<QuizItem>& scored) {
    SessionOutcome outcome;
    double total_weight = 0;
    for (const Domain& domain : bank.domains) total_weight += domain.weight;
    const ByDomain counts = by_domain(scored);
    double worst = 0;
    int areas = 0;
    for (const Domain& domain : bank.domains) {
        const auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == domain.id; });
        if (it == counts.end()) continue;
        const auto [total, right] = it->second;
        ++areas;
        outcome.total += total;
        outcome.right += right;
        // Below the target as the learner reads it: the rounded percentage, as the verdict counts.
        if (percent(right, total) >= PASS_PCT) continue;
        const double cost = domain.weight / total_weight * (PASS_PCT / 100.0 - static_cast<double>(right) / total);
        if (cost > worst) {
            worst = cost;
            outcome.weakest = domain.id;
            outcome.weakest_total = total;
            outcome.weakest_right = right;
        }
    }
    outcome.one_area = areas == 1;
    if (outcome.total > 0) outcome.pct = percent(outcome.right, outcome.total);
    return outcome;
}

}  // namespace varnelle
