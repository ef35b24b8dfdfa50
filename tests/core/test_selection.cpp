#include <gtest/gtest.h>

#include <set>

#include "core/atomic_file.hpp"
#include "core/selection.hpp"
#include "fixtures.hpp"

using namespace varnelle;
using namespace varnelle::test;

namespace {

std::string rec(const char* history, int box, std::optional<double> last) {
    std::string s = std::string(R"({"seen": 1, "correct": 0, "box": )") + std::to_string(box) + R"(, "history": )" + history;
    if (last) s += ", \"last\": " + std::to_string(*last);
    return s + "}";
}

std::vector<std::string> ids(const QuestionList& qs) {
    std::vector<std::string> out;
    for (const auto* q : qs) out.push_back(q->id);
    return out;
}

class SelectionTest : public ProgressTest {
protected:
    static QuestionList all(const Bank& bank) {
        QuestionList qs;
        for (const auto& q : bank.questions) qs.push_back(&q);
        return qs;
    }
};

}  // namespace

TEST_F(SelectionTest, PriorityTiersFollowTheLastOutcomeThenTheBox) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, {{"wrong", "T"}, {"new", "T"}, {"empty", "T"}, {"b1", "T"}, {"b3", "T"}}}});
    Progress progress = progress_with("{\"wrong\": " + rec("[1, 0]", 3, 5.0) + ", \"empty\": " + rec("[]", 0, std::nullopt) +
                                      ", \"b1\": " + rec("[0, 1]", 1, 9e9) + ", \"b3\": " + rec("[1, 1, 1]", 3, 1.0) + "}");
    ScriptedRandom rng;
    const std::vector<std::pair<std::string, int>> tiers = {{"wrong", 0}, {"new", 1}, {"empty", 2}, {"b1", 3}, {"b3", 5}};
    for (const auto& [id, tier] : tiers) {
        const auto& q = *std::find_if(bank.questions.begin(), bank.questions.end(), [&](auto& x) { return x.id == id; });
        EXPECT_EQ(priority(progress, q, rng).tier, tier) << id;
    }
    rng.uniforms = {0.25};
    EXPECT_DOUBLE_EQ(priority(progress, bank.questions[4], rng).order, 1.25);  // last + random
    rng.uniforms = {0.75};
    EXPECT_DOUBLE_EQ(priority(progress, bank.questions[2], rng).order, 0.75);  // absent last counts as 0
}

TEST_F(SelectionTest, WithinABoxOlderAnswersComeFirstUnlessUnderASecondApart) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, {{"late", "T"}, {"early", "T"}, {"near", "T"}}}});
    Progress progress = progress_with("{\"late\": " + rec("[1]", 2, 102.0) + ", \"early\": " + rec("[1]", 2, 100.0) +
                                      ", \"near\": " + rec("[1]", 2, 100.5) + "}");
    EngineRandom rng(7);
    std::set<std::vector<std::string>> orders;
    for (int run = 0; run < 200; ++run) {
        QuestionList qs = all(bank);
        sort_by_priority(qs, progress, rng);
        EXPECT_EQ(qs[2]->id, "late");
        orders.insert(ids(qs));
    }
    EXPECT_EQ(orders.size(), 2u);  // early and near swap places from sort to sort
}

TEST_F(SelectionTest, SpreadPickTakesOneQuestionPerTopicPerPass) {
    // Topics appear as P, Q, R; the scripted shuffle turns them into Q, R, P.
    Bank bank = make_bank(dir.path() / "data",
                          {{"D", 1, {{"P3", "P"}, {"P1", "P"}, {"Q1", "Q"}, {"R1", "R"}, {"P2", "P"}, {"R2", "R"}}}});
    Progress progress = progress_with("{\"P3\": " + rec("[1]", 3, 1.0) + ", \"P1\": " + rec("[0]", 0, 1.0) + ", \"P2\": " +
                                      rec("[1]", 1, 1.0) + ", \"R2\": " + rec("[1]", 1, 1.0) + "}");
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {4, {"Q1", "R1", "P1", "R2"}},
        {5, {"Q1", "R1", "P1", "R2", "P2"}},
        {10, {"Q1", "R1", "P1", "R2", "P2", "P3"}},
        {0, {}},
    };
    for (const auto& [k, expected] : cases) {
        ScriptedRandom rng;
        rng.belows = {0, 0};  // the topic shuffle's two swaps
        // The group sorts draw uniforms first (P: 3, Q: 1, R: 2), then the topic shuffle runs.
        EXPECT_EQ(ids(spread_pick(all(bank), k, progress, rng)), expected) << "k=" << k;
    }
}

TEST_F(SelectionTest, SpreadPickWithOneCoversAUniformlyChosenTopic) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, {{"a", "A"}, {"b", "B"}, {"c", "C"}}}});
    Progress progress = progress_with("{}");
    EngineRandom rng(3);
    std::map<std::string, int> seen;
    for (int run = 0; run < 3000; ++run) ++seen[spread_pick(all(bank), 1, progress, rng).at(0)->id];
    for (const auto& [id, n] : seen) EXPECT_NEAR(n, 1000, 150) << id;
}

TEST(Allocate, LargestRemainderWithCapsAndRedistribution) {
    const Weights w = {{"a", 40}, {"b", 35}, {"c", 25}};
    struct Case {
        int n;
        std::vector<int> available;
        std::set<std::vector<int>> allowed;
    };
    const std::vector<Case> cases = {
        {12, {100, 100, 100}, {{5, 4, 3}}},
        {20, {100, 100, 100}, {{8, 7, 5}}},
        {7, {100, 100, 100}, {{3, 2, 2}}},
        {2, {100, 100, 100}, {{1, 1, 0}}},
        {10, {100, 100, 100}, {{4, 4, 2}, {4, 3, 3}}},
        {12, {2, 100, 100}, {{2, 6, 4}}},
        {10, {2, 100, 100}, {{2, 5, 3}, {2, 4, 4}}},
        {12, {2, 1, 100}, {{2, 1, 9}}},
        {10, {3, 2, 1}, {{3, 2, 1}}},
        {0, {100, 100, 100}, {{0, 0, 0}}},
        {-3, {100, 100, 100}, {{0, 0, 0}}},
    };
    for (const auto& c : cases) {
        const std::map<std::string, int> avail = {{"a", c.available[0]}, {"b", c.available[1]}, {"c", c.available[2]}};
        const Allocation got = allocate(c.n, w, avail);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].first, "a");
        const std::vector<int> counts = {got[0].second, got[1].second, got[2].second};
        EXPECT_TRUE(c.allowed.count(counts)) << "n=" << c.n << " got " << counts[0] << "," << counts[1] << "," << counts[2];
    }
}

TEST(Allocate, AreaWithoutQuestionsGetsNothingAndMissingKeysCountAsZero) {
    const Weights w = {{"a", 40}, {"b", 35}, {"c", 25}, {"d", 20}};
    const Allocation got = allocate(12, w, {{"a", 100}, {"b", 100}, {"c", 100}, {"zzz", 5}});
    EXPECT_EQ(got, (Allocation{{"a", 5}, {"b", 4}, {"c", 3}, {"d", 0}}));
}

TEST_F(SelectionTest, BuildWeightedFollowsTheWeightsWithoutRepeats) {
    std::vector<FixtureQuestion> a, b;
    for (int i = 0; i < 30; ++i) a.push_back({"a" + std::to_string(i), "T" + std::to_string(i % 4)});
    for (int i = 0; i < 3; ++i) b.push_back({"b" + std::to_string(i), "U"});
    Bank bank = make_bank(dir.path() / "data", {{"A", 75, a}, {"B", 25, b}, {"C", 10, {}}});
    Progress progress = progress_with("{}");
    EngineRandom rng(11);
    std::set<std::vector<std::string>> orders;
    for (int run = 0; run < 20; ++run) {
        const QuestionList set = build_weighted(bank, progress, 20, rng);
        ASSERT_EQ(set.size(), 20u);
        std::set<std::string> unique;
        int from_b = 0;
        for (const auto* q : set) {
            unique.insert(q->id);
            from_b += q->domain == "B";
        }
        EXPECT_EQ(unique.size(), 20u);
        EXPECT_EQ(from_b, 3);  // its share (5) is capped at its 3 questions
        orders.insert(ids(set));
    }
    EXPECT_GT(orders.size(), 1u);
    EXPECT_EQ(build_weighted(bank, progress, 500, rng).size(), 33u);
    EXPECT_TRUE(build_weighted(bank, progress, 0, rng).empty());
}

TEST_F(SelectionTest, MissedHoldsQuestionsWhoseLatestAnswerWasWrong) {
    Bank bank = make_bank(dir.path() / "data", {{"D", 1, {{"fixed", "T"}, {"slipped", "T"}, {"new", "T"}, {"empty", "T"}}}});
    Progress progress = progress_with("{\"fixed\": " + rec("[0, 1]", 1, 1.0) + ", \"slipped\": " + rec("[1, 0]", 0, 1.0) +
                                      ", \"empty\": " + rec("[]", 0, std::nullopt) + "}");
    EXPECT_EQ(ids(missed_questions(bank, progress)), (std::vector<std::string>{"slipped"}));
}
