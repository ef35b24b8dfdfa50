#include "core/study_texts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/count_text.hpp"
#include "core/quiz_time.hpp"
#include "core/rounding.hpp"
#include "core/stats.hpp"

namespace varnelle {

namespace {

// "A", "A and B", "A, B and C"
std::string listed(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        if (n > 0) text += n + 1 == parts.size() ? " and " : ", ";
        text += parts[n];
    }
    return text;
}

const std::string PASS_TEXT = std::to_string(PASS_PCT) + "%";

}  // namespace

std::string seen_text(const Readiness& r) {
    std::string text = "Seen " + std::to_string(r.seen) + " of " + count_of(r.questions, "question", "questions");
    if (r.questions > 0) text += " (" + std::to_string(percent(r.seen, r.questions)) + "%)";
    return text;
}

std::string projection_text(const Bank& bank, const Readiness& r) {
    if (r.projection) {
        const Projection& p = *r.projection;
        return "Projected exam score " + std::to_string(p.score_pct) + "% (likely " + std::to_string(p.low_pct) + " to " +
               std::to_string(p.high_pct) + "%), from " + count_of(r.answers, "answer", "answers") + "; about " + PASS_TEXT +
               " is needed";
    }
    std::string text = std::to_string(r.needed) + " more " + (r.needed == 1 ? "answer is" : "answers are") +
                       " needed for a projected exam score";
    std::vector<std::string> areas;
    for (const AreaReadiness& area : r.areas)
        if (area.needed > 0) areas.push_back(std::to_string(area.needed) + " in " + bank.domain_name(area.domain_id));
    if (!areas.empty()) text += ", including " + listed(areas);
    return text;
}

std::string area_seen_text(const AreaReadiness& area) {
    return "Seen " + std::to_string(area.seen) + " of " + std::to_string(area.questions) + ", " +
           count_of(area.answers, "answer", "answers");
}

std::string area_cost_text(const Bank& bank, const AreaReadiness& area) {
    const std::string& name = bank.domain_name(area.domain_id);
    if (area.needed > 0) return name + " needs " + std::to_string(area.needed) + " more " + (area.needed == 1 ? "answer" : "answers");
    if (area.cost <= 0) return name + " is at or above the target";
    const long long points = round_half_even(area.cost);
    if (points == 0) return name + " costs you less than a point";
    return name + " costs you about " + count_of(points, "point", "points");
}

std::string exam_countdown_text(int days) {
    if (days < 0) return "Your exam date has passed";
    if (days == 0) return "Exam today";
    if (days == 1) return "Exam tomorrow";
    return "Exam in " + std::to_string(days) + " days";
}

std::string daily_goal_text(const DailyGoal& goal) {
    return "Today " + std::to_string(goal.today) + " of " + std::to_string(goal.goal);
}

std::string next_step_text(const Bank& bank, const NextStep& step) {
    if (!step.drill) return "Next: a Timed Mock Exam, to confirm you are ready";
    std::string text = "Next: drill " + bank.domain_name(*step.drill);
    text += step.practise ? ", then practise " + bank.domain_name(*step.practise) : ", then take a Timed Mock Exam";
    return text;
}

std::string verdict_text(const Bank& bank, const SessionOutcome& outcome) {
    const bool passed = outcome.pct >= PASS_PCT;
    const std::string target = std::string(passed ? "At or above" : "Below") + " the ~" + PASS_TEXT + " passing target";
    if (!outcome.weakest) return target + ".";
    const std::string& name = bank.domain_name(*outcome.weakest);
    if (outcome.one_area) return target + " in " + name + ".";
    return target + ". Weakest this session: " + name + " (" + std::to_string(outcome.weakest_right) + "/" +
           std::to_string(outcome.weakest_total) + " correct).";
}

std::string past_session_text(const ArchivedSession& s) {
    std::vector<std::string> parts;
    if (s.seconds) parts.push_back(time_used_text(*s.seconds, std::nullopt, static_cast<std::size_t>(s.total)));
    if (s.answered && *s.answered < s.total) parts.push_back(std::to_string(*s.answered) + " of " + std::to_string(s.total) + " answered");
    const auto marked = std::count_if(s.items.begin(), s.items.end(), [](const ArchivedItem& item) { return item.marked; });
    if (marked > 0) parts.push_back(std::to_string(marked) + " marked for review");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

std::string left_out_text(std::size_t missing, std::size_t changed) {
    if (missing + changed == 0) return {};
    std::string text;
    if (missing > 0) text = count_of(missing, "question is", "questions are") + " no longer in the bank";
    if (changed > 0)
        text += missing > 0 ? " and " + count_of(changed, "has", "have") + " changed since"
                            : count_of(changed, "question has", "questions have") + " changed since";
    return text + (missing + changed == 1 ? ", so it is not shown." : ", so they are not shown.");
}

}  // namespace varnelle
