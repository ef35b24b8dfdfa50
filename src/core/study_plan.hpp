#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "bank.hpp"
#include "clock.hpp"
#include "progress.hpp"

namespace varnelle {

// Fewest questions a daily goal asks for.
inline constexpr int MIN_DAILY_GOAL = 10;

// A calendar day of the learner's local time.
using Day = std::chrono::year_month_day;

// "2027-03-15" as a day; nothing for any other text, a day that does not exist included.
std::optional<Day> parse_day(std::string_view text);
// "2027-03-15"
std::string day_text(const Day& day);

// The learner's day now, and the wall-clock time at which it began.
Day today(Clock& clock);
double start_of_today(Clock& clock);

// Days from today to the exam: 1 for tomorrow, 0 for today, negative once it is past.
int days_to_exam(const Day& exam, const Day& today);

struct DailyGoal {
    int days = 0;    // to the exam, at least 1
    int unseen = 0;  // questions of the bank never answered
    int missed = 0;  // questions whose latest answer was wrong
    int today = 0;   // questions answered today (latest answer at or after the start of the day)
    int goal = 0;    // questions a day, at least MIN_DAILY_GOAL
};

// A day's share of what is left before the exam: every unseen question once and every missed one
// again. What is left counts as it stood when the day began, each question answered today taken
// as it was before its latest answer, so the goal holds through the day while today's count
// grows (exactly so while no question is answered twice in a day). Nothing when the exam is
// today or past. records: the bank's questions' records, in the bank's order.
std::optional<DailyGoal> daily_goal(const QuestionRecords& records, const Day& exam, const Day& today,
                                    double start_of_today);

}  // namespace varnelle
