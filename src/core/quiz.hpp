#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bank.hpp"
#include "clock.hpp"
#include "progress.hpp"
#include "random.hpp"
#include "selection.hpp"

namespace varnelle {

inline constexpr const char* MODE_DIAGNOSTIC = "Diagnostic";
inline constexpr const char* MODE_MOCK = "Mock exam";
inline constexpr const char* MODE_DRILL = "Weak-area drill";
inline constexpr const char* MODE_MISSED = "Missed review";
std::string practice_mode(const std::string& domain_name);  // "Practice: {name}"

inline constexpr int WARN_SECONDS = 300;

struct QuizItem {
    const Question* q = nullptr;
    std::vector<int> order;     // screen position p shows choices[order[p]]
    std::optional<int> picked;  // index into q->choices
    bool submitted = false;
    // The question's record in the progress as it was just before this item was submitted (null
    // when there was none): a record still equal to it after a crash was never saved. Absent
    // while the item is not submitted, and for an item read from a journal that did not keep it.
    std::optional<Json> record_before;
    bool marked = false;  // marked for review (quizzes without feedback)

    bool right() const { return picked && *picked == q->answer; }
};

// Which items a walk from the summary before finishing goes through.
enum class Walk { Unanswered, Marked };

struct Quiz {
    std::string mode;
    std::string started;  // local date and time of the start, DATE_FORMAT
    std::vector<QuizItem> items;  // never empty
    int i = 0;
    bool feedback = false;
    std::optional<std::vector<std::string>> focus;
    std::optional<double> deadline;  // on the clock's monotonic time, so a clock step cannot move it
    bool finished = false;
    std::vector<QuizItem> scored;
    // The number of sessions the progress held when the scoring began: once the progress holds
    // more, the scoring is on disk and the quiz must never be scored again.
    std::optional<std::size_t> sessions_before_scoring;
    // The time spent on the quiz: seconds of earlier runs (before a stop, or while it was kept for
    // later), and the monotonic time this run began.
    double used_before = 0;
    double running_since = 0;
    // A walk through some items only (the unanswered or the marked ones): their positions in
    // items, in order, and where in it the learner is. Empty when there is none.
    std::vector<int> walk;
    std::size_t walk_at = 0;
    Walk walking = Walk::Unanswered;  // which items the walk goes through
    // Seconds spent on the quiz, fixed when it is scored.
    std::optional<double> time_taken;

    const QuizItem& current() const { return items[static_cast<std::size_t>(i)]; }
    QuizItem& current() { return items[static_cast<std::size_t>(i)]; }
    bool last_item() const { return i + 1 == static_cast<int>(items.size()); }
    // The current item shows its verdict: a submitted item of a feedback quiz.
    bool showing_result() const { return feedback && current().submitted; }
    int answered() const;
    int blank() const;  // items without a pick
    int marked() const;
};

// A new quiz, or nothing for an empty question list. minutes absent or 0: no deadline.
std::optional<Quiz> make_quiz(const std::string& mode, const QuestionList& questions, bool feedback,
                              std::optional<double> minutes, std::optional<std::vector<std::string>> focus,
                              Clock& clock, Random& rng);

// Sets the current item's pick (a choice index), unless it already shows its result.
void pick(Quiz& quiz, int choice);

// Runs between a change of the progress and its save: the quiz's journal is written there, so
// that after a cut at any moment the journal tells what the progress file holds.
using BeforeSave = std::function<void()>;

enum class SubmitOutcome { NeedsPick, Submitted };
// Feedback quizzes: marks the item submitted and records it, then before_save, then saves. The
// state is changed before the save, so a failing save (which throws) loses nothing in memory.
SubmitOutcome submit(Quiz& quiz, Progress& progress, const BeforeSave& before_save = {});

// Next in the quiz, or in the walk; at the end of the quiz the finish is to be confirmed, at the
// end of a walk the learner goes back to the summary (the walk is over).
enum class NextOutcome { Moved, ConfirmFinish, WalkEnded };
NextOutcome next_q(Quiz& quiz);
// Back one item in the quiz or in the walk; nothing at the first.
void prev_q(Quiz& quiz);
// Whether prev_q moves: a quiz without feedback past its first item (of the walk, in a walk).
bool can_go_back(const Quiz& quiz);
// The current item marked for review, or no longer.
void toggle_mark(Quiz& quiz);
// To an item of the quiz (from the overview); any walk ends.
void jump_to(Quiz& quiz, int index);
// Walks through the unanswered or the marked items, from the first; false (no walk) when there
// are none.
bool begin_walk(Quiz& quiz, Walk which);

// The question asked before a running quiz is left, and the caption of the answer that gives it
// up: a quiz without feedback loses its answers, one with feedback only its session (its
// submitted answers are saved already).
std::string leave_question(const Quiz& quiz);
std::string give_up_caption(const Quiz& quiz);

// "12 unanswered, 3 marked": what the summary before finishing shows.
std::string summary_line(const Quiz& quiz);

// The items a scoring counts: every item of a quiz without feedback, the submitted ones of a
// quiz with feedback.
std::vector<QuizItem> items_to_score(const Quiz& quiz);

// Scores the quiz once: records (no-feedback), builds by_domain, sets finished, scored and
// sessions_before_scoring, runs before_save, then add_session (which saves and may throw).
// Returns false, doing nothing, when the quiz is already finished.
bool finish(Quiz& quiz, Progress& progress, const BeforeSave& before_save = {});

// The minutes of a timed mock exam of count questions: the real exam's minutes scaled to its
// length, rounded half to even.
int mock_minutes(const ExamMeta& meta, int count);
// The time limit of the quiz in minutes: a mock exam's for its length, 0 (none) for every other.
int quiz_minutes(const Quiz& quiz, const ExamMeta& meta);

// by_domain of the scored items, first-occurrence order.
ByDomain by_domain(const std::vector<QuizItem>& scored);

// Whole seconds left at the monotonic time now, truncated toward zero.
long long seconds_left(const Quiz& quiz, double now);
// "Time left h:mm:ss"
std::string countdown_text(long long seconds);
// True when fewer than WARN_SECONDS are left (the label turns red).
bool countdown_warning(long long seconds);

struct KeyPress {
    std::string name;  // "Return", "KP_Enter", "a", "B", "1", "KP_2", ...
    std::string text;  // the typed character, may be empty
};

enum class KeyAction { None, Submit, Next, Pick, Previous, Mark, Overview };
struct KeyCommand {
    KeyAction action = KeyAction::None;
    int choice = -1;  // for Pick: index into choices (already mapped through order)
};

KeyCommand key_command(const Quiz& quiz, const KeyPress& key);

}  // namespace varnelle
