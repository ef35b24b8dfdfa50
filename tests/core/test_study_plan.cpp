// The exam date and the daily goal: days counted on the calendar, and a goal that holds through
// the day while today's count grows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/study_plan.hpp"
#include "fixtures.hpp"

namespace varnelle {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

Day on(int y, unsigned m, unsigned d) { return Day{year{y}, month{m}, day{d}}; }

TEST(StudyPlan, AnExamDateIsADayOfTheCalendarWrittenAsYearMonthDay) {
    struct Case {
        const char* text;
        std::optional<Day> day;
    };
    const Case cases[] = {
        {"2027-03-15", on(2027, 3, 15)}, {"2028-02-29", on(2028, 2, 29)}, {"2027-02-29", std::nullopt},
        {"2027-13-01", std::nullopt},    {"2027-3-15", std::nullopt},     {"2027-03-15 ", std::nullopt},
        {"+027-03-15", std::nullopt},    {"2027/03/15", std::nullopt},    {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_day(c.text), c.day) << c.text;
        if (c.day) {
            EXPECT_EQ(day_text(*c.day), c.text);
        }
    }
    EXPECT_EQ(day_text(on(987, 1, 2)), "0987-01-02");
}

TEST(StudyPlan, DaysToTheExamCountCalendarDaysFromTheLearnersToday) {
    test::FakeClock clock;  // 2024-06-10 14:05:09
    const Day now = today(clock);
    EXPECT_EQ(now, on(2024, 6, 10));
    EXPECT_EQ(start_of_today(clock), 1718012345.0 - (14 * 3600 + 5 * 60 + 9));
    const std::vector<std::pair<Day, int>> cases = {{on(2024, 6, 11), 1}, {on(2024, 6, 10), 0}, {on(2024, 6, 9), -1},
                                                    {on(2024, 7, 1), 21}, {on(2025, 6, 10), 365}, {on(2028, 6, 10), 1461}};
    for (const auto& [exam, days] : cases) EXPECT_EQ(days_to_exam(exam, now), days) << day_text(exam);
}

class DailyGoalTest : public ::testing::Test {
protected:
    DailyGoalTest() {
        std::vector<test::FixtureQuestion> questions;
        for (int n = 1; n <= 60; ++n) questions.push_back({"Q" + std::to_string(n), n % 2 ? "odd" : "even"});
        bank = std::make_unique<Bank>(test::make_bank(dir.path(), {{"A", 1, questions}}));
    }
    std::optional<DailyGoal> goal(const Day& exam) {
        return daily_goal(progress.records_of(bank->questions), exam, today(clock), start_of_today(clock));
    }
    void answer(int from, int to, bool right) {
        for (int n = from; n <= to; ++n) progress.record("Q" + std::to_string(n), right);
    }

    test::TempDir dir;
    test::FakeClock clock;
    std::unique_ptr<Bank> bank;
    Progress progress{dir.path() / "progress_tst.json", clock, real_file_ops()};
};

TEST_F(DailyGoalTest, TheGoalHoldsThroughTheDayWhileTodaysCountGrows) {
    // Yesterday: 6 right, 4 wrong.
    clock.t -= 86400;
    answer(1, 6, true);
    answer(7, 10, false);
    clock.t += 86400;
    const Day exam = on(2024, 6, 13);  // 3 days: today, tomorrow and the day after
    const DailyGoal morning = *goal(exam);
    EXPECT_EQ(morning.days, 3);
    EXPECT_EQ(morning.unseen, 50);
    EXPECT_EQ(morning.missed, 4);
    EXPECT_EQ(morning.today, 0);
    EXPECT_EQ(morning.goal, 18);  // 54 left over 3 days

    // Today: three new ones right and one new one wrong, a missed one right, a known one wrong,
    // a known one right again.
    answer(11, 13, true);
    answer(14, 14, false);
    answer(7, 7, true);
    answer(1, 1, false);
    answer(2, 2, true);
    const DailyGoal evening = *goal(exam);
    EXPECT_EQ(evening.unseen, 46);
    EXPECT_EQ(evening.missed, 5);  // 8, 9, 10, 14 and 1
    EXPECT_EQ(evening.today, 7);
    EXPECT_EQ(evening.goal, morning.goal);

    // Tomorrow what is left is counted afresh.
    clock.t += 86400;
    clock.local.tm_mday = 11;
    const DailyGoal next = *goal(exam);
    EXPECT_EQ(next.days, 2);
    EXPECT_EQ(next.today, 0);
    EXPECT_EQ(next.goal, 26);  // 46 unseen and 5 missed over 2 days
}

TEST_F(DailyGoalTest, AtLeastTenADayAndNoGoalOnTheExamDayOrAfter) {
    clock.t -= 86400;
    answer(1, 60, true);  // all done by yesterday
    clock.t += 86400;
    EXPECT_EQ(goal(on(2024, 6, 11))->goal, MIN_DAILY_GOAL);  // nothing left, but the goal keeps up the habit
    EXPECT_EQ(goal(on(2025, 6, 10))->goal, MIN_DAILY_GOAL);
    EXPECT_FALSE(goal(on(2024, 6, 10)).has_value());
    EXPECT_FALSE(goal(on(2024, 1, 1)).has_value());
}

}  // namespace
}  // namespace varnelle
