#include "core/stats.hpp"

#include <algorithm>
#include <map>

#include "core/progress.hpp"
#include "core/rounding.hpp"

namespace varnelle {

void finish_stat(TopicStat& stat) {
    const auto a = stat.attempts;
    const auto k = stat.correct;
    stat.mastery = (static_cast<double>(k) + 0.5) / (static_cast<double>(a) + 1.0);
    stat.pct.reset();
    if (a == 0) {
        stat.status = NOT_TESTED;
        return;
    }
    stat.pct = percent(k, a);
    const double r = static_cast<double>(k) / static_cast<double>(a);
    stat.status = r < 0.6 ? WEAK : (r < 0.8 ? DEVELOPING : STRONG);
}

TopicStats Progress::topic_stats(const Bank& bank) const { return topic_stats(bank, records_of(bank.questions)); }

TopicStats Progress::topic_stats(const Bank& bank, const QuestionRecords& records) {
    TopicStats stats;
    std::map<TopicKey, std::size_t> index;
    for (auto& key : bank.topics()) {
        index.emplace(key, stats.size());
        stats.emplace_back(key, TopicStat{});
    }
    for (std::size_t i = 0; i < bank.questions.size(); ++i) {
        const Question& question = bank.questions[i];
        const auto& record = records[i];
        if (!record) continue;
        const auto& h = record->history;
        const std::size_t n = std::min<std::size_t>(h.size(), 3);
        auto& stat = stats[index.at({question.domain, question.topic})].second;
        stat.attempts += static_cast<long long>(n);
        for (std::size_t j = h.size() - n; j < h.size(); ++j) stat.correct += h[j];
    }
    for (auto& entry : stats) finish_stat(entry.second);
    return stats;
}

DomainStats Progress::domain_stats(const Bank& bank, const TopicStats* topics) const {
    TopicStats computed;
    if (!topics) {
        computed = topic_stats(bank);
        topics = &computed;
    }
    DomainStats stats;
    for (const auto& domain : bank.domains) stats.emplace_back(domain.id, TopicStat{});
    for (const auto& [key, topic] : *topics) {
        const std::string& domain_id = key.first;  // a lambda may not capture a structured binding before clang 16
        auto it = std::find_if(stats.begin(), stats.end(), [&](const auto& e) { return e.first == domain_id; });
        if (it == stats.end()) continue;
        it->second.attempts += topic.attempts;
        it->second.correct += topic.correct;
    }
    for (auto& entry : stats) finish_stat(entry.second);
    return stats;
}

}  // namespace varnelle
