#include "core/readiness.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "core/rounding.hpp"

namespace varnelle {

namespace {

// The model: a topic's chance is its area's plus a topic effect, an area's is the learner's
// overall chance plus an area effect. The spreads are those of typical learners: areas about
// 8 points apart around a learner's overall rate, topics about 12 around their area's. The
// overall chance starts from where candidates usually stand (60%, most between 30% and 90%),
// which a few dozen answers outweigh.
constexpr double PRIOR_MEAN = 0.6;
constexpr double PRIOR_SD = 0.15;
constexpr double AREA_SD = 0.08;
constexpr double TOPIC_SD = 0.12;
// An overall rate is taken no nearer to 0 or 1 than this when it gives an answer's variance.
constexpr double RATE_LIMIT = 0.1;
// The two-sided 80% quantile of the normal distribution.
constexpr double Z80 = 1.2815515655446004;

struct Topic {
    std::size_t area = 0;
    int questions = 0;
    int answers = 0;
    int right = 0;
};

// The counts of the readiness, without its estimates, and each topic's answers.
struct Evidence {
    Readiness counts;
    std::vector<Topic> topics;  // in the bank's topic order
    int right = 0;
};

Evidence gather(const Bank& bank, const QuestionRecords& records) {
    Evidence e;
    std::map<std::string, std::size_t> area_of;
    double total_weight = 0;
    for (const Domain& domain : bank.domains) total_weight += domain.weight;
    for (const Domain& domain : bank.domains) {
        area_of.emplace(domain.id, e.counts.areas.size());
        AreaReadiness area;
        area.domain_id = domain.id;
        area.exam_share = domain.weight / total_weight;
        e.counts.areas.push_back(area);
    }
    const std::vector<TopicKey> keys = bank.topics();
    std::map<std::pair<std::string_view, std::string_view>, std::size_t> topic_of;  // no copies of the texts
    for (const TopicKey& key : keys) {
        topic_of.emplace(std::pair<std::string_view, std::string_view>(key.first, key.second), e.topics.size());
        e.topics.push_back({area_of.at(key.first)});
    }
    for (std::size_t n = 0; n < bank.questions.size(); ++n) {
        const Question& q = bank.questions[n];
        Topic& topic = e.topics[topic_of.at({q.domain, q.topic})];
        AreaReadiness& area = e.counts.areas[topic.area];
        ++topic.questions;
        ++area.questions;
        if (!records[n] || records[n]->history.empty()) continue;
        const int answers = static_cast<int>(records[n]->history.size());
        int right = 0;
        for (int outcome : records[n]->history) right += outcome;
        topic.answers += answers;
        topic.right += right;
        area.answers += answers;
        ++area.seen;
        ++e.counts.seen;
        e.counts.answers += answers;
        e.right += right;
    }
    e.counts.questions = static_cast<int>(bank.questions.size());
    return e;
}

struct Posterior {
    std::vector<double> area;   // each area's chance: the mean over its questions
    double score = 0;           // the exam's expected score, 0 to 1
    double variance = 0;        // of that score, from what is not known about the learner
};

// The model solved exactly in its normal approximation, given the variance of one answer:
// upward, each topic's answers tell of its area and each area's of the overall chance;
// downward, each level is its data's mean and its parent's, weighed by their precision.
Posterior solve(const Evidence& e, double answer_variance) {
    const double topic_var = TOPIC_SD * TOPIC_SD;
    const double area_var = AREA_SD * AREA_SD;
    const std::size_t areas = e.counts.areas.size();

    std::vector<double> topic_mean(e.topics.size(), 0), topic_weight(e.topics.size(), 0);
    std::vector<double> area_precision(areas, 0), area_mean(areas, 0), area_weight(areas, 0);
    for (std::size_t t = 0; t < e.topics.size(); ++t) {
        const Topic& topic = e.topics[t];
        if (topic.answers == 0) continue;
        const double spread = topic_var + answer_variance / topic.answers;
        topic_mean[t] = static_cast<double>(topic.right) / topic.answers;
        topic_weight[t] = topic_var / spread;
        area_precision[topic.area] += 1 / spread;
        area_mean[topic.area] += topic_mean[t] / spread;
    }
    double overall_precision = 1 / (PRIOR_SD * PRIOR_SD);
    double overall_sum = PRIOR_MEAN * overall_precision;
    for (std::size_t d = 0; d < areas; ++d) {
        if (area_precision[d] == 0) continue;
        area_mean[d] /= area_precision[d];
        const double variance = 1 / area_precision[d];
        area_weight[d] = area_var / (area_var + variance);
        overall_precision += 1 / (variance + area_var);
        overall_sum += area_mean[d] / (variance + area_var);
    }
    const double overall = overall_sum / overall_precision;

    // Each area enters the score as its exam share spread over its topics by their number of
    // questions; an area the bank has no questions for is still on the exam, at the area level.
    Posterior p;
    p.area.assign(areas, 0);
    std::vector<double> level(areas), factor(areas, 0);  // the score's dependence on each area's level
    for (std::size_t d = 0; d < areas; ++d) {
        level[d] = (1 - area_weight[d]) * overall + area_weight[d] * area_mean[d];
        if (e.counts.areas[d].questions == 0) {
            p.area[d] = level[d];
            factor[d] = e.counts.areas[d].exam_share;
        }
    }
    for (std::size_t t = 0; t < e.topics.size(); ++t) {
        const Topic& topic = e.topics[t];
        const double in_area = static_cast<double>(topic.questions) / e.counts.areas[topic.area].questions;
        const double exam_weight = e.counts.areas[topic.area].exam_share * in_area;
        const double chance = (1 - topic_weight[t]) * level[topic.area] + topic_weight[t] * topic_mean[t];
        p.area[topic.area] += in_area * chance;
        p.variance += exam_weight * exam_weight * topic_var * (1 - topic_weight[t]);
        factor[topic.area] += exam_weight * (1 - topic_weight[t]);
    }
    double overall_factor = 0;
    for (std::size_t d = 0; d < areas; ++d) {
        p.score += e.counts.areas[d].exam_share * p.area[d];
        p.variance += factor[d] * factor[d] * area_var * (1 - area_weight[d]);
        overall_factor += factor[d] * (1 - area_weight[d]);
    }
    p.variance += overall_factor * overall_factor / overall_precision;
    return p;
}

}  // namespace

Readiness estimate_readiness(const Bank& bank, const Progress& progress) {
    return estimate_readiness(bank, progress.records_of(bank.questions));
}

Readiness estimate_readiness(const Bank& bank, const QuestionRecords& records) {
    const Evidence e = gather(bank, records);
    // One answer's variance around its topic's chance: the overall rate's r(1 - r), less the spread
    // of the chances themselves, which the model counts apart. Near the ends of the scale a rate
    // says too little of its own spread (60 right of 60 is not certainty), so it is taken no
    // nearer to them than 10% and 90%. (A variance from each topic's own estimate trusts a topic
    // the more, the higher its few answers put it, and came out less well calibrated.)
    const double rate = std::clamp((e.right + 1.0) / (e.counts.answers + 2.0), RATE_LIMIT, 1 - RATE_LIMIT);
    const Posterior p = solve(e, rate * (1 - rate) - AREA_SD * AREA_SD - TOPIC_SD * TOPIC_SD);

    Readiness result = e.counts;
    double draw_variance = 0;  // of the real exam's score around its expected score
    int area_shortfall = 0;
    for (std::size_t d = 0; d < result.areas.size(); ++d) {
        AreaReadiness& area = result.areas[d];
        area.needed = area.questions > 0 ? std::max(0, MIN_AREA_ANSWERS - area.answers) : 0;
        area.estimate = p.area[d];
        area.cost = area.exam_share * (PASS_PCT / 100.0 - area.estimate) * 100;
        draw_variance += area.exam_share * area.estimate * (1 - area.estimate);
        area_shortfall += area.needed;
    }
    draw_variance /= bank.meta.exam_questions;
    result.needed = std::max({0, MIN_ANSWERS - result.answers, area_shortfall});
    if (result.needed > 0) return result;

    const double spread = Z80 * std::sqrt(p.variance + draw_variance);
    Projection projection;
    projection.score = 100 * std::clamp(p.score, 0.0, 1.0);
    projection.low = 100 * std::clamp(p.score - spread, 0.0, 1.0);
    projection.high = 100 * std::clamp(p.score + spread, 0.0, 1.0);
    // The exam shows a whole-number percentage x for a score from x - 0.5 to x + 0.5, so the
    // whole numbers whose halves fill the range are those from low + 0.5 to high - 0.5.
    projection.score_pct = static_cast<int>(round_half_even(projection.score));
    projection.low_pct = std::min(projection.score_pct, static_cast<int>(round_half_even(projection.low + 0.5)));
    projection.high_pct = std::max(projection.score_pct, static_cast<int>(round_half_even(projection.high - 0.5)));
    result.projection = projection;
    return result;
}

}  // namespace varnelle
