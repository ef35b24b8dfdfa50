#include <gtest/gtest.h>

#include <set>

#include "core/atomic_file.hpp"
#include "core/selection.hpp"
#include "fixtures.hpp"

using namespace varnelle;
using namespace varnelle::test;

namespace {

// A question record whose last three outcomes hold `right` ones out of `n` (n <= 3).
std::string rec_for(int n, int right) {
    std::string h = "[";
    for (int i = 0; i < n; ++i) h += std::string(i ? ", " : "") + (i < right ? "1" : "0");
    // End on a right answer where possible so the tier does not matter here.
    return R"({"seen": 3, "correct": 0, "box": 1, "history": )" + h + "]}";
}

using DrillTest = ProgressTest;

std::vector<FixtureQuestion> topic(const std::string& prefix, const std::string& name, int count) {
    std::vector<FixtureQuestion> qs;
    for (int i = 0; i < count; ++i) qs.push_back({prefix + std::to_string(i), name});
    return qs;
}

std::vector<FixtureQuestion> concat(std::vector<std::vector<FixtureQuestion>> parts) {
    std::vector<FixtureQuestion> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST_F(DrillTest, TwoWeakTopicsJoinTheUntestedAndWeighByMastery) {
    // T1 Weak (1 of 3), T2 untested, T3 Strong (3 of 3), T4 Developing (2 of 3).
    Bank bank = make_bank(dir.path() / "data",
                          {{"D", 1, concat({topic("a", "T1", 20), topic("b", "T2", 20), topic("c", "T3", 20), topic("d", "T4", 20)})}});
    Progress progress = progress_with("{\"a0\": " + rec_for(3, 1) + ", \"c0\": " + rec_for(3, 3) + ", \"d0\": " + rec_for(3, 2) + "}");
    EngineRandom rng(5);
    const Drill first = build_drill(bank, progress, 1, rng);
    EXPECT_EQ(first.focus, (std::vector<TopicKey>{{"D", "T1"}, {"D", "T2"}, {"D", "T4"}}));

    std::map<std::string, int> firsts;
    const int runs = 6000;
    for (int run = 0; run < runs; ++run) ++firsts[build_drill(bank, progress, 1, rng).questions.at(0)->topic];
    EXPECT_EQ(firsts.count("T3"), 0u);
    EXPECT_NEAR(firsts["T1"] / double(runs), 0.464, 0.03);
    EXPECT_NEAR(firsts["T4"] / double(runs), 0.238, 0.03);
    EXPECT_NEAR(firsts["T2"] / double(runs), 0.298, 0.03);
}

TEST_F(DrillTest, ThreeWeakTopicsMakeThePoolAlone) {
    Bank bank = make_bank(dir.path() / "data",
                          {{"D", 1, concat({topic("a", "W1", 2), topic("b", "W2", 2), topic("c", "W3", 2), topic("u", "U", 5), topic("s", "S", 5)})}});
    Progress progress = progress_with("{\"a0\": " + rec_for(1, 0) + ", \"b0\": " + rec_for(3, 1) + ", \"c0\": " + rec_for(2, 1) +
                                      ", \"s0\": " + rec_for(3, 3) + "}");
    EngineRandom rng(9);
    const Drill drill = build_drill(bank, progress, 10, rng);
    // W1 (0.25), W2 (0.375), W3 (0.5): the untested topic is not in the pool.
    EXPECT_EQ(drill.focus, (std::vector<TopicKey>{{"D", "W1"}, {"D", "W2"}, {"D", "W3"}}));
    ASSERT_EQ(drill.questions.size(), 10u);
    // All six pool questions, then the fill: untested (mastery 0.5) before Strong.
    std::map<std::string, int> per_topic;
    for (const auto* q : drill.questions) ++per_topic[q->topic];
    EXPECT_EQ(per_topic["W1"] + per_topic["W2"] + per_topic["W3"], 6);
    EXPECT_EQ(per_topic["U"], 4);
    EXPECT_EQ(per_topic["S"], 0);
}

TEST_F(DrillTest, NewLearnerDrawsFromEveryTopicAndSmallBanksGiveEverything) {
    Bank bank = make_bank(dir.path() / "data", {{"A", 1, concat({topic("a", "T1", 3), topic("b", "T2", 4)})}, {"B", 1, topic("c", "T1", 2)}});
    Progress progress = progress_with("{}");
    EngineRandom rng(2);
    const Drill drill = build_drill(bank, progress, 20, rng);
    EXPECT_EQ(drill.focus, (std::vector<TopicKey>{{"A", "T1"}, {"A", "T2"}, {"B", "T1"}}));
    std::set<std::string> unique;
    for (const auto* q : drill.questions) unique.insert(q->id);
    EXPECT_EQ(unique.size(), 9u);
    EXPECT_EQ(drill.questions.size(), 9u);
    const Drill none = build_drill(bank, progress, 0, rng);
    EXPECT_TRUE(none.questions.empty());
    EXPECT_EQ(none.focus.size(), 3u);
}

TEST_F(DrillTest, WeakTopicAtHalfMasteryStaysAheadOfUntestedInFocus) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, concat({topic("u", "Untested", 2), topic("w", "Weak", 2)})}});
    Progress progress = progress_with("{\"w0\": " + rec_for(2, 1) + "}");
    EngineRandom rng(4);
    EXPECT_EQ(build_drill(bank, progress, 3, rng).focus, (std::vector<TopicKey>{{"D", "Weak"}, {"D", "Untested"}}));
}

TEST_F(DrillTest, AllStrongPoolIsEveryTopicWeakestFirst) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, concat({topic("a", "A", 1), topic("b", "B", 1)})}});
    Progress progress = progress_with("{\"a0\": " + rec_for(3, 3) + ", \"b0\": " + rec_for(1, 1) + "}");
    EngineRandom rng(4);
    const Drill drill = build_drill(bank, progress, 5, rng);
    EXPECT_EQ(drill.focus, (std::vector<TopicKey>{{"D", "B"}, {"D", "A"}}));  // 0.75 before 0.875
    EXPECT_EQ(drill.questions.size(), 2u);
}
