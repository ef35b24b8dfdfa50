#include "core/quiz.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/count_text.hpp"
#include "core/quiz_time.hpp"
#include "core/rounding.hpp"

namespace varnelle {

std::string practice_mode(const std::string& domain_name) { return "Practice: " + domain_name; }

int Quiz::answered() const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const QuizItem& it) { return it.picked.has_value(); }));
}

int Quiz::blank() const { return static_cast<int>(items.size()) - answered(); }

int Quiz::marked() const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const QuizItem& it) { return it.marked; }));
}

std::optional<Quiz> make_quiz(const std::string& mode, const QuestionList& questions, bool feedback,
                              std::optional<double> minutes, std::optional<std::vector<std::string>> focus,
                              Clock& clock, Random& rng) {
    if (questions.empty()) return std::nullopt;
    Quiz quiz;
    quiz.mode = mode;
    quiz.started = format_time(clock.local_now(), DATE_FORMAT);
    for (const auto* q : questions) {
        QuizItem item;
        item.q = q;
        item.order.resize(q->choices.size());
        for (std::size_t p = 0; p < item.order.size(); ++p) item.order[p] = static_cast<int>(p);
        rng.shuffle(item.order);
        quiz.items.push_back(std::move(item));
    }
    if (minutes && *minutes != 0) quiz.deadline = clock.monotonic() + *minutes * 60.0;
    quiz.feedback = feedback;
    quiz.focus = std::move(focus);
    quiz.running_since = clock.monotonic();
    return quiz;
}

void pick(Quiz& quiz, int choice) {
    if (quiz.finished || quiz.showing_result()) return;
    auto& item = quiz.current();
    if (choice < 0 || choice >= static_cast<int>(item.q->choices.size())) return;
    item.picked = choice;
}

SubmitOutcome submit(Quiz& quiz, Progress& progress, const BeforeSave& before_save) {
    auto& item = quiz.current();
    if (!item.picked) return SubmitOutcome::NeedsPick;
    if (item.submitted) return SubmitOutcome::Submitted;
    item.record_before = progress.raw_record(item.q->id);
    item.submitted = true;
    progress.record(item.q->id, item.right());
    if (before_save) before_save();
    progress.save();
    return SubmitOutcome::Submitted;
}

NextOutcome next_q(Quiz& quiz) {
    if (!quiz.walk.empty()) {
        if (quiz.walk_at + 1 >= quiz.walk.size()) {
            quiz.walk.clear();
            return NextOutcome::WalkEnded;
        }
        quiz.i = quiz.walk[++quiz.walk_at];
        return NextOutcome::Moved;
    }
    if (quiz.last_item()) return NextOutcome::ConfirmFinish;
    ++quiz.i;
    return NextOutcome::Moved;
}

bool can_go_back(const Quiz& quiz) {
    if (quiz.feedback) return false;
    return quiz.walk.empty() ? quiz.i > 0 : quiz.walk_at > 0;
}

void prev_q(Quiz& quiz) {
    if (!quiz.walk.empty()) {
        if (quiz.walk_at > 0) quiz.i = quiz.walk[--quiz.walk_at];
        return;
    }
    if (quiz.i > 0) --quiz.i;
}

void toggle_mark(Quiz& quiz) {
    if (quiz.finished || quiz.feedback) return;
    quiz.current().marked = !quiz.current().marked;
}

void jump_to(Quiz& quiz, int index) {
    if (index < 0 || index >= static_cast<int>(quiz.items.size()) || quiz.feedback) return;
    quiz.walk.clear();
    quiz.i = index;
}

bool begin_walk(Quiz& quiz, Walk which) {
    std::vector<int> walk;
    for (std::size_t n = 0; n < quiz.items.size(); ++n) {
        const QuizItem& item = quiz.items[n];
        if (which == Walk::Unanswered ? !item.picked : item.marked) walk.push_back(static_cast<int>(n));
    }
    if (walk.empty()) return false;
    quiz.walk = std::move(walk);
    quiz.walk_at = 0;
    quiz.walking = which;
    quiz.i = quiz.walk.front();
    return true;
}

std::string leave_question(const Quiz& quiz) {
    const std::string head = "Leave this " + quiz.mode + "? ";
    if (!quiz.feedback)
        return head + "Keep it for later to go on where you left it" + (quiz.deadline ? ", with the clock stopped until then" : "") +
               ", or discard its " + count_of(quiz.answered(), "answer", "answers") + ".";
    int submitted = 0;
    for (const QuizItem& item : quiz.items) submitted += item.submitted;
    return head + "Your " + count_of(submitted, "submitted answer is", "submitted answers are") +
           " saved either way. Keep it for later to go on at question " + std::to_string(quiz.i + 1) +
           ", or end it here: an ended quiz does not count as a session.";
}

std::string give_up_caption(const Quiz& quiz) { return quiz.feedback ? "End it here" : "Discard answers"; }

std::string summary_line(const Quiz& quiz) {
    return std::to_string(quiz.blank()) + " unanswered, " + std::to_string(quiz.marked()) + " marked";
}

ByDomain by_domain(const std::vector<QuizItem>& scored) {
    ByDomain result;
    for (const auto& item : scored) {
        auto it = std::find_if(result.begin(), result.end(), [&](const auto& e) { return e.first == item.q->domain; });
        if (it == result.end()) {
            result.emplace_back(item.q->domain, std::pair<int, int>{0, 0});
            it = std::prev(result.end());
        }
        ++it->second.first;
        if (item.right()) ++it->second.second;
    }
    return result;
}

std::vector<QuizItem> items_to_score(const Quiz& quiz) {
    std::vector<QuizItem> scored;
    for (const auto& item : quiz.items)
        if (!quiz.feedback || item.submitted) scored.push_back(item);
    return scored;
}

bool finish(Quiz& quiz, Progress& progress, const BeforeSave& before_save) {
    if (quiz.finished) return false;
    std::vector<QuizItem> scored = items_to_score(quiz);
    if (!quiz.feedback)
        for (const auto& item : scored)
            if (item.picked) progress.record(item.q->id, item.right());
    const ByDomain domains = by_domain(scored);
    int right = 0;
    for (const auto& entry : domains) right += entry.second.second;
    const int total = static_cast<int>(scored.size());
    // Mark the quiz scored before the save, so a failing save can never score it twice.
    quiz.finished = true;
    quiz.scored = std::move(scored);
    quiz.sessions_before_scoring = progress.session_count();
    if (before_save) before_save();
    progress.add_session(quiz.mode, total, right, domains);
    return true;
}

int mock_minutes(const ExamMeta& meta, int count) {
    if (meta.exam_questions <= 0) return 0;
    return static_cast<int>(round_half_even(meta.minutes * count / meta.exam_questions));
}

int quiz_minutes(const Quiz& quiz, const ExamMeta& meta) {
    return quiz.mode == MODE_MOCK ? mock_minutes(meta, static_cast<int>(quiz.items.size())) : 0;
}

long long seconds_left(const Quiz& quiz, double now) {
    if (!quiz.deadline) return 0;
    // Clamped before the conversion: a day is more than any quiz's limit.
    return static_cast<long long>(std::trunc(std::clamp(*quiz.deadline - now, -86400.0, 86400.0 * 365)));
}

std::string countdown_text(long long seconds) { return "Time left " + clock_text(seconds); }

bool countdown_warning(long long seconds) { return seconds < WARN_SECONDS; }

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<int> screen_position(const KeyPress& key) {
    const std::string name = lower(key.name);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'f') return name[0] - 'a';
    if (key.text.size() == 1 && key.text[0] >= '1' && key.text[0] <= '6') return key.text[0] - '1';
    return std::nullopt;
}

}  // namespace

KeyCommand key_command(const Quiz& quiz, const KeyPress& key) {
    if (quiz.finished) return {};
    const std::string name = lower(key.name);
    const auto& item = quiz.current();
    if (name == "return" || name == "kp_enter") {
        if (quiz.feedback && !item.submitted) return {KeyAction::Submit, -1};
        return {KeyAction::Next, -1};
    }
    if (!quiz.feedback) {
        // Exam style: move either way, mark, and see the whole exam at a glance.
        if (name == "right") return {KeyAction::Next, -1};
        if (name == "left") return can_go_back(quiz) ? KeyCommand{KeyAction::Previous, -1} : KeyCommand{};
        if (name == "m") return {KeyAction::Mark, -1};
        if (name == "o") return {KeyAction::Overview, -1};
    }
    const auto position = screen_position(key);
    if (!position || *position >= static_cast<int>(item.order.size()) || quiz.showing_result()) return {};
    return {KeyAction::Pick, item.order[static_cast<std::size_t>(*position)]};
}

}  // namespace varnelle
