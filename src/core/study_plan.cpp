#include "core/study_plan.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace varnelle {

std::optional<Day> parse_day(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + length, value);
        if (error != std::errc() || end != first + length || *first == '-' || *first == '+') return std::nullopt;
        return value;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    const Day day{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)}, std::chrono::day{static_cast<unsigned>(*d)}};
    if (!day.ok()) return std::nullopt;
    return day;
}

std::string day_text(const Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

Day today(Clock& clock) {
    const std::tm local = clock.local_now();
    return Day{std::chrono::year{local.tm_year + 1900}, std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
               std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

double start_of_today(Clock& clock) {
    const std::tm local = clock.local_now();
    return std::floor(clock.now()) - (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec);
}

int days_to_exam(const Day& exam, const Day& today) {
    return static_cast<int>((std::chrono::sys_days{exam} - std::chrono::sys_days{today}).count());
}

std::optional<DailyGoal> daily_goal(const QuestionRecords& records, const Day& exam, const Day& today,
                                    double start_of_today) {
    const int days = days_to_exam(exam, today);
    if (days <= 0) return std::nullopt;
    DailyGoal goal;
    goal.days = days;
    int left_this_morning = 0;
    for (const auto& record : records) {
        if (!record || record->history.empty()) {
            ++goal.unseen;
            ++left_this_morning;
            continue;
        }
        const std::vector<int>& history = record->history;
        goal.missed += history.back() == 0 ? 1 : 0;
        // A question answered today stood, when the day began, as it did before its latest answer.
        const bool answered_today = record->last && *record->last >= start_of_today;
        goal.today += answered_today ? 1 : 0;
        const std::size_t before = history.size() - (answered_today ? 1 : 0);
        left_this_morning += before == 0 || history[before - 1] == 0 ? 1 : 0;
    }
    goal.goal = std::max(MIN_DAILY_GOAL, (left_this_morning + days - 1) / days);
    return goal;
}

}  // namespace varnelle
