#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bank.hpp"
#include "progress.hpp"

namespace varnelle {

// Below these the estimate names how many more answers it needs instead of a number.
inline constexpr int MIN_ANSWERS = 30;
inline constexpr int MIN_AREA_ANSWERS = 5;

// The exam score the learner would likely get today, in percent, with the range that holds the
// real exam's score four times in five. The whole numbers are the ones to show: a shown range
// "58 to 70" means that the exam's whole-number percentage lies from 58 to 70.
struct Projection {
    double score = 0;  // 0 to 100
    double low = 0;
    double high = 0;
    int score_pct = 0;
    int low_pct = 0;
    int high_pct = 0;
};

struct AreaReadiness {
    std::string domain_id;
    double exam_share = 0;  // of the exam's questions, 0 to 1
    int questions = 0;      // in the bank
    int seen = 0;           // of them answered at least once
    int answers = 0;        // recent answers counted
    int needed = 0;         // more answers before its estimate is shown; 0 once it is
    double estimate = 0;    // chance of a right answer on one of its exam questions, 0 to 1
    // Exam points it accounts for below the pass target: share x (target - estimate) x 100. The
    // costs of all areas add up to the projection's shortfall; an area above the target has a
    // negative cost.
    double cost = 0;
};

struct Readiness {
    int questions = 0;  // in the bank
    int seen = 0;
    int answers = 0;
    int needed = 0;  // more answers before the projection is shown; 0 once it is
    std::optional<Projection> projection;
    std::vector<AreaReadiness> areas;  // in exam.json order
};

// The projection from the bank, the learner's recent answers (each question's history) and the
// exam's weights and length. Each topic's chance is its own answers shrunk toward its content
// area's, and each area's toward the learner's overall rate, the less so the more answers each
// has; an area's chance is the mean over its questions, so unseen questions count at their
// topic's estimated chance (unknown, not right). The range adds what is not known about the
// learner to the chance of the real exam's draw of exam_questions questions.
Readiness estimate_readiness(const Bank& bank, const Progress& progress);
// The same from progress.records_of(bank.questions).
Readiness estimate_readiness(const Bank& bank, const QuestionRecords& records);

}  // namespace varnelle
