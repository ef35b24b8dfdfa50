// The window side of a quiz: each operation asks the quiz model, shows the dialog the
// model calls for, and draws the next screen.
#include <QAccessible>
#include <QLabel>
#include <utility>

#include "app/app.hpp"
#include "core/quiz_time.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

constexpr double NOTICE_SECONDS = 60;  // how long a time warning stays in the status line

}  // namespace

void App::start_quiz(const std::string& mode, const QuestionList& questions, bool feedback,
                     std::optional<double> minutes, std::optional<std::vector<std::string>> focus) {
    if (!kept_quiz_ok()) return;
    auto made = make_quiz(mode, questions, feedback, minutes, std::move(focus), clock, random);
    if (!made) {
        dialogs.info("No questions available for this selection.");
        return;
    }
    quiz = std::move(made);
    show_new_quiz();
    keep_journal();  // after the screen, so that its write waits for the frame
}

bool App::kept_quiz_ok() {
    if (!kept) return true;
    // One quiz file per exam: a new quiz takes the kept one's place.
    const QString question = "Your " + QString::fromStdString(kept->quiz.mode) + " is kept for later (" +
                             QString::number(kept->quiz.answered()) + " of " + QString::number(kept->quiz.items.size()) +
                             " answered). Starting another quiz gives it up.";
    if (dialogs.choose(question, {"Give it up and start", "Cancel"}, 1) != 0) return false;
    kept.reset();
    drop_journal();
    return true;
}

void App::keep_for_later() {
    write_journal_now();  // with the time left as it is now, which stays until the resume
    kept = pause(std::move(*quiz), clock.monotonic());
    quiz.reset();
}

void App::resume_kept() {
    quiz = resume(std::move(*kept), clock);
    kept.reset();
    show_new_quiz();
}

void App::show_new_quiz() {
    overview_open_ = false;
    last_left_.reset();
    notice_.clear();
    show_question();
}

void App::toggle_overview() {
    overview_open_ = !overview_open_;
    show_question();
}

void App::jump_to(int index) {
    varnelle::jump_to(*quiz, index);
    overview_open_ = false;
    show_question();
    keep_journal();
}

void App::walk(Walk which) {
    if (!varnelle::begin_walk(*quiz, which)) return;
    show_question();
    keep_journal();
}

void App::pick(int choice) {
    varnelle::pick(*quiz, choice);
    show_question();
    keep_journal();
}

void App::submit() {
    std::optional<SubmitOutcome> outcome;
    saving([&] { outcome = varnelle::submit(*quiz, *progress, [this] { write_journal_now(); }); });
    if (outcome == SubmitOutcome::NeedsPick) {
        dialogs.info("Choose an answer first.");
        return;
    }
    show_question();
    keep_journal();
}

void App::next_q() {
    switch (varnelle::next_q(*quiz)) {
        case NextOutcome::ConfirmFinish:
            finish_confirm();
            return;
        case NextOutcome::WalkEnded:
            show_finish_summary();
            return;
        case NextOutcome::Moved:
            break;
    }
    show_question();
    keep_journal();
}

void App::prev_q() {
    varnelle::prev_q(*quiz);
    show_question();
    keep_journal();
}

void App::finish_confirm() {
    // Exam style: a summary of what is unanswered and marked comes first; a quiz with feedback
    // reaches here only once every item is submitted.
    if (!quiz->feedback) {
        show_finish_summary();
        return;
    }
    finish();
}

void App::finish() {
    if (!quiz || quiz->finished) return;
    timer_job.stop();
    quiz->time_taken = time_used(*quiz, clock.monotonic());
    // The journal says that the scoring is under way before the save does it: should the save
    // fail, the journal holds every answer; should it succeed, the quiz is never offered again.
    saving([&] { varnelle::finish(*quiz, *progress, [this] { write_journal_now(); }); });
    if (!quiz->finished) return;
    journal_scored_ = true;
    archive_pending_.push_back(archived_session(*quiz, *progress, *quiz->time_taken));
    after_save();  // the archive, then the journal's deletion
    show_results();
}

void App::tick() {
    if (!quiz || quiz->finished || !quiz->deadline) return;
    const long long left = seconds_left(*quiz, clock.monotonic());
    if (left <= 0) {
        timer_job.stop();
        dialogs.info("Time is up! Your exam will now be scored.");
        finish();
        return;
    }
    if (last_left_)
        if (const auto warning = time_warning(*last_left_, left)) {
            notice_ = QString::fromStdString(*warning);
            notice_until_ = clock.monotonic() + NOTICE_SECONDS;
            if (notice_lbl) {
                notice_lbl->setText(notice_);
                // Said by a screen reader, without taking the focus or stopping the learner.
                QAccessibleEvent alert(notice_lbl, QAccessible::Alert);
                QAccessible::updateAccessibility(&alert);
            }
        }
    last_left_ = left;
    if (notice_lbl && !notice_.isEmpty() && clock.monotonic() >= notice_until_) {
        notice_.clear();
        notice_lbl->clear();
    }
    if (timer_lbl) {
        timer_lbl->setText(QString::fromStdString(countdown_text(left)));
        set_text_color(timer_lbl, countdown_warning(left) ? BAD_FG : NAVY);
    }
    // So that a cut gives back at most this much of the countdown.
    if (clock.monotonic() - journal_written_at_ >= JOURNAL_TIME_EVERY_S) keep_journal();
    timer_job.start(1000);
}

bool App::add_countdown(Flow* row) {
    if (!quiz->deadline) return true;
    notice_lbl = label(row, notice_, BAD_FG, ui_font(10, Weight::Bold));
    notice_lbl->setContentsMargins(16, 0, 16, 0);
    row->add(notice_lbl, true);
    timer_lbl = label(row, QString(), NAVY, ui_font(12, Weight::Bold));
    row->add(timer_lbl, true);
    tick();
    return !quiz->finished;
}

void App::keep_journal() {
    if (!journal_ || !quiz || quiz->finished) return;
    journal_job.start(0);
}

void App::write_journal_now() {
    journal_job.stop();
    write_journal();
}

bool App::journal_holds_scored_quiz() const { return journal_scored_ && unsaved(); }

void App::write_journal() {
    // Until its scoring reaches the disk, the journal of a scored quiz is the only copy of its
    // answers there: a quiz started since goes into the journal only once it is saved.
    if (!journal_ || !quiz || journal_holds_scored_quiz()) return;
    try {
        journal_->write(*quiz);
        journal_written_at_ = clock.monotonic();
        journal_failing_ = false;
    } catch (const std::exception& e) {
        if (!std::exchange(journal_failing_, true))
            dialogs.error(QString("Your unfinished quiz could not be kept on disk: %1").arg(e.what()));
        // An older journal left in place would bring back an older quiz than the one saved.
        try {
            journal_->remove();
        } catch (const std::exception&) {
            // reported already: the journal cannot be written there
        }
    }
}

void App::drop_journal() {
    journal_job.stop();
    if (!journal_) return;
    try {
        journal_->remove();
    } catch (const std::exception& e) {
        dialogs.error(QString("The record of your unfinished quiz could not be deleted: %1").arg(e.what()));
    }
}

bool App::offer_resume(SavedQuiz saved) {
    if (!dialogs.ask_yes_no(QString::fromStdString(resume_question(saved.quiz)), Answer::Yes)) {
        drop_journal();
        return false;
    }
    const int dropped = saved.picks_dropped;
    quiz = resume(std::move(saved), clock);
    show_new_quiz();
    if (dropped > 0)
        dialogs.info(dropped == 1 ? QString("1 answer of your unfinished quiz was left out, because its question has changed since.")
                                  : QString("%1 answers of your unfinished quiz were left out, because their questions have changed since.")
                                        .arg(dropped));
    return true;
}

bool App::on_key(const KeyPress& key) {
    if (!quiz) return false;
    const KeyCommand command = key_command(*quiz, key);
    switch (command.action) {
        case KeyAction::Submit:
            submit();
            return true;
        case KeyAction::Next:
            next_q();
            return true;
        case KeyAction::Pick:
            pick(command.choice);
            return true;
        case KeyAction::Previous:
            prev_q();
            return true;
        case KeyAction::Mark:
            toggle_mark();
            return true;
        case KeyAction::Overview:
            toggle_overview();
            return true;
        case KeyAction::None:
            break;
    }
    return false;
}

void App::toggle_mark() {
    varnelle::toggle_mark(*quiz);
    show_question();
    keep_journal();
}

}  // namespace varnelle
