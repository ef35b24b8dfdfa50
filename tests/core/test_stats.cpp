#include <gtest/gtest.h>

#include "core/atomic_file.hpp"
#include "core/progress.hpp"
#include "core/rounding.hpp"
#include "core/stats.hpp"
#include "fixtures.hpp"

using namespace varnelle;
using namespace varnelle::test;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const std::vector<std::pair<double, long long>> cases = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {12.5, 12}, {37.5, 38}, {62.5, 62}, {87.5, 88}, {-0.5, 0}, {0.49999, 0}, {2.5000001, 3}};
    for (auto [value, expected] : cases) EXPECT_EQ(round_half_even(value), expected) << value;
}

TEST(Rounding, PercentDividesInDoubleThenRounds) {
    const std::vector<std::tuple<int, int, int>> cases = {
        {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {7, 8, 88}, {1, 6, 17}, {2, 3, 67}, {25, 42, 60}, {139, 200, 70}, {0, 5, 0}, {5, 5, 100}};
    for (auto [k, n, expected] : cases) EXPECT_EQ(percent(k, n), expected) << k << "/" << n;
}

TEST(FinishStat, CompletesRecordsAsTheTableSays) {
    struct Case {
        int attempts, correct;
        double mastery;
        std::optional<int> pct;
        const char* status;
    };
    const std::vector<Case> cases = {
        {0, 0, 0.5, std::nullopt, "Not tested"}, {1, 0, 0.25, 0, "Weak"},        {1, 1, 0.75, 100, "Strong"},
        {2, 1, 0.5, 50, "Weak"},                 {3, 2, 0.625, 67, "Developing"}, {5, 3, 3.5 / 6, 60, "Developing"},
        {5, 4, 0.75, 80, "Strong"},              {8, 1, 1.5 / 9, 12, "Weak"},     {8, 5, 5.5 / 9, 62, "Developing"},
        {8, 7, 7.5 / 9, 88, "Strong"},           {42, 25, 25.5 / 43, 60, "Weak"}, {44, 35, 35.5 / 45, 80, "Developing"},
        {10, 6, 6.5 / 11, 60, "Developing"},     {15, 12, 12.5 / 16, 80, "Strong"}, {20, 16, 16.5 / 21, 80, "Strong"},
    };
    for (const auto& c : cases) {
        TopicStat s;
        s.attempts = c.attempts;
        s.correct = c.correct;
        finish_stat(s);
        EXPECT_DOUBLE_EQ(s.mastery, c.mastery) << c.correct << "/" << c.attempts;
        EXPECT_EQ(s.pct, c.pct) << c.correct << "/" << c.attempts;
        EXPECT_EQ(s.status, c.status) << c.correct << "/" << c.attempts;
    }
}

using StatsTest = ProgressTest;

TEST_F(StatsTest, WorkedExampleCountsTheLastThreeOutcomes) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, {{"Q1", "T1"}, {"Q2", "T1"}, {"Q3", "T1"}, {"Q4", "T2"}, {"Q5", "T3"}}}});
    auto rec = [](const char* history) {
        return std::string(R"({"seen": 5, "correct": 0, "box": 0, "history": )") + history + "}";
    };
    Progress progress = progress_with("{\"Q1\": " + rec("[1, 0, 1, 1, 0]") + ", \"Q2\": " + rec("[0]") + ", \"Q4\": " +
                                      rec("[1, 1, 1, 1]") + ", \"GONE\": " + rec("[0, 0, 0]") + "}");
    const TopicStats topics = progress.topic_stats(bank);
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].first, (TopicKey{"D", "T1"}));
    EXPECT_EQ(topics[0].second.attempts, 4);
    EXPECT_EQ(topics[0].second.correct, 2);
    EXPECT_EQ(topics[0].second.status, "Weak");
    EXPECT_EQ(topics[1].second.attempts, 3);
    EXPECT_EQ(topics[1].second.status, "Strong");
    EXPECT_EQ(topics[2].second.status, "Not tested");
    EXPECT_FALSE(topics[2].second.pct.has_value());

    const DomainStats domains = progress.domain_stats(bank, &topics);
    ASSERT_EQ(domains.size(), 1u);
    EXPECT_EQ(domains[0].second.attempts, 7);
    EXPECT_EQ(domains[0].second.correct, 5);
    EXPECT_DOUBLE_EQ(domains[0].second.mastery, 0.6875);
    EXPECT_EQ(domains[0].second.pct, 71);
    EXPECT_EQ(domains[0].second.status, "Developing");
    EXPECT_EQ(progress.domain_stats(bank).at(0).second.attempts, 7);  // computes its own topics
}

TEST_F(StatsTest, EarlyMissesDropOutAndUntouchedAreasArePresent) {
    Bank bank = make_bank(dir.path() / "data", {{"A", 1, {{"Q1", "T"}}}, {"B", 1, {{"Q2", "U"}}}});
    Progress progress = progress_with(R"({"Q1": {"seen": 5, "correct": 3, "box": 3, "history": [0, 0, 1, 1, 1]}})");
    const DomainStats domains = progress.domain_stats(bank);
    ASSERT_EQ(domains.size(), 2u);
    EXPECT_EQ(domains[0].second.attempts, 3);
    EXPECT_EQ(domains[0].second.correct, 3);
    EXPECT_EQ(domains[1].first, "B");
    EXPECT_EQ(domains[1].second.status, "Not tested");
    EXPECT_DOUBLE_EQ(domains[1].second.mastery, 0.5);
}
