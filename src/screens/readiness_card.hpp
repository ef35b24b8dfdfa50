#pragma once

#include <functional>
#include <optional>

#include "core/bank.hpp"
#include "core/progress.hpp"
#include "core/readiness.hpp"
#include "core/study_plan.hpp"

class QWidget;

namespace varnelle {

class Panel;

// The learner's day as the exam date sees it: the date set for the exam, if any, today, and the
// wall-clock time at which today began.
struct StudyDay {
    std::optional<Day> exam;
    Day today;
    double start = 0;
};

// The home screen's readiness card: how much of the bank has been seen, the projected exam score
// with its likely range (or the answers it still needs), the exam date with the daily goal and
// today's count, and per content area what it costs and what it rests on. set_date opens the exam
// date's dialog.
Panel* readiness_card(QWidget* parent, const Bank& bank, const QuestionRecords& records, const Readiness& readiness,
                      const StudyDay& day, std::function<void()> set_date);

}  // namespace varnelle
