#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bank.hpp"
#include "progress.hpp"
#include "random.hpp"

namespace varnelle {

// Sequences of the bank's own question records.
using QuestionList = std::vector<const Question*>;

// (tier, order value); the smaller key is asked sooner.
struct PriorityKey {
    int tier = 0;
    double order = 0;
    auto operator<=>(const PriorityKey&) const = default;
};

// Draws one fresh random number per call.
PriorityKey priority(const Progress& progress, const Question& q, Random& rng);

// Stable sort ascending by one priority key per question, each computed once.
void sort_by_priority(QuestionList& qs, const Progress& progress, Random& rng);

// Up to k questions of one content area, in passes over its topics in a random order.
QuestionList spread_pick(const QuestionList& qs, int k, const Progress& progress, Random& rng);

using Weights = std::vector<std::pair<std::string, double>>;
using Allocation = std::vector<std::pair<std::string, int>>;

// Largest-remainder apportionment of n over weights, capped by available (missing = 0).
Allocation allocate(int n, const Weights& weights, const std::map<std::string, int>& available);

// n questions split over the content areas by exam weight, shuffled.
QuestionList build_weighted(const Bank& bank, const Progress& progress, int n, Random& rng);

struct Drill {
    QuestionList questions;
    std::vector<TopicKey> focus;  // pool topics, ascending mastery
};

Drill build_drill(const Bank& bank, const Progress& progress, int n, Random& rng);

// The bank's questions whose latest recorded answer was wrong, in bank order.
QuestionList missed_questions(const Bank& bank, const Progress& progress);

}  // namespace varnelle
