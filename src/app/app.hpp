#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.hpp"
#include "core/atomic_file.hpp"
#include "core/bank.hpp"
#include "core/clock.hpp"
#include "core/journal.hpp"
#include "core/progress.hpp"
#include "core/quiz.hpp"
#include "core/random.hpp"
#include "core/selection.hpp"
#include "core/session_archive.hpp"
#include "core/settings.hpp"

class QLabel;
class QHBoxLayout;
class QScrollArea;

namespace varnelle {

class Flow;
class KeyRouter;
class OverviewGrid;
class Panel;

// The exam keys the chooser offers, in its order.
inline const std::vector<std::string> EXAM_KEYS{"cbet", "cabt"};

// The main window: a header (title and navigation buttons) above the body, in which
// each screen is built afresh from bank, progress and quiz. Dialogs, the clock and the
// random source come from outside, so that tests can answer, move time and fix chance.
class App : public QMainWindow {
public:
    // data_root: where the banks are read from; absent for the program's own data folder.
    // files: how the quiz journal reaches the disk (tests put faults in its way).
    App(Dialogs& dialogs, Clock& clock, Random& random,
        std::optional<std::filesystem::path> data_root = std::nullopt, FileOps& files = real_file_ops());

    std::optional<Bank> bank;
    std::optional<Progress> progress;
    std::optional<Quiz> quiz;
    // A quiz kept for later (left with "Keep for later"): stopped, its journal on disk, offered on
    // the home screen until it is resumed or given up.
    std::optional<SavedQuiz> kept;
    QTimer timer_job;  // the countdown's next tick; inactive when none is pending

    Panel* header = nullptr;
    QLabel* title_lbl = nullptr;
    QWidget* nav = nullptr;
    QWidget* body = nullptr;
    QLabel* timer_lbl = nullptr;   // the question screen's countdown label, while shown
    QLabel* notice_lbl = nullptr;  // beside it, the time warning, while one is due

    // The frame and screen switching.
    void clear();
    void nav_button(const QString& caption, std::function<void()> action);
    void std_nav();
    bool leave_quiz_ok();
    void go(void (App::*target)());
    bool on_close();

    // "Varnelle  |  CBET": the header's title while an exam is open.
    QString exam_title() const;

    // Screens, each built in its own file under screens/.
    void show_select();
    void open_exam(const std::string& key);
    void show_home();
    void show_domain_pick();
    // The small dialog that sets or clears the open exam's date; the home screen shows the days to
    // it and a daily goal.
    void show_exam_date();
    std::optional<Day> exam_date() const;
    void set_exam_date(std::optional<Day> day);
    void start_drill();
    void show_question();
    void show_results();
    void show_progress();
    void reset_progress();
    // A session of the history (at index of the progress file's sessions) read again from the
    // archive and shown with its review, read-only.
    void open_session(std::size_t index);
    void show_session();
    // Before a timed mock exam: what it is and how it goes, and "Begin exam".
    void show_mock_intro();
    // Before a quiz without feedback is scored: what is unanswered and marked, and the walks
    // through them.
    void show_finish_summary();

    // The live quiz.
    void start_quiz(const std::string& mode, const QuestionList& questions, bool feedback,
                    std::optional<double> minutes = std::nullopt,
                    std::optional<std::vector<std::string>> focus = std::nullopt);
    void pick(int choice);
    void submit();
    void next_q();
    void prev_q();
    void toggle_mark();
    void toggle_overview();
    void jump_to(int index);
    void walk(Walk which);
    void resume_kept();
    void finish_confirm();
    void finish();
    void tick();
    bool on_key(const KeyPress& key);  // true when the key did something

    // True while the routing of the question screen's keys is in place.
    bool keys_routed() const;
    // True while the open exam's progress holds answers that its file lacks (a save failed).
    bool unsaved() const { return progress && progress->unsaved(); }

    // The size of every text, in percent of the normal size (TEXT_SIZE_MIN to TEXT_SIZE_MAX, in
    // steps): the screen is drawn afresh at once, and the size is remembered for the next start.
    int text_size() const { return settings_.settings().text_size; }
    void set_text_size(int percent);
    void larger_text();
    void smaller_text();
    const Settings& settings() const { return settings_.settings(); }

    Dialogs& dialogs;
    Clock& clock;
    Random& random;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Page Up, Page Down, Home and End scroll the screen's scrolling part from anywhere.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Bank load_bank(const std::string& key) const;
    // How every screen begins: the old one cleared (its focus noted as its own), shown recorded as
    // the screen on view, the standard navigation when nav, and the new screen to build in.
    QWidget* begin_screen(void (App::*shown)(), bool nav = true);
    // A new screen in body, built while hidden and shown whole by show_screen, which gives the
    // keyboard focus to first (the first thing to act on), or, when the same screen is drawn
    // again, back to the control that had it.
    QWidget* new_screen();
    void show_screen(QWidget* screen, QWidget* first);
    // Focus across a redraw: what had it before clear, and Tab in the order the controls are seen
    // (order_tabs returns that order, for give_focus to find the noted control in).
    void note_focus();
    void give_focus(QWidget* first, const std::vector<QWidget*>& order);
    std::vector<QWidget*> order_tabs();
    void route_keys();
    // Runs a step that saves progress; a failed save is reported, and everything stays in
    // memory (marked unsaved by the progress itself) for the next save.
    void saving(const std::function<void()>& step);
    // Before answers that only live in memory (the last save failed) are dropped: one more
    // save, and when that fails too, the question whether to go on without them.
    bool unsaved_answers_ok(const QString& question);
    // After a save: tells the learner once where an unusable progress file was kept, and
    // deletes the journal of a scored quiz once the scoring is on disk.
    void after_save();
    // Offers the quiz kept in the exam's journal; true when the learner took it up again.
    bool offer_resume(SavedQuiz saved);
    // The live quiz into its journal after every action: asked for here and written by
    // write_journal as soon as the new screen is drawn, so that the disk's flush does not hold
    // up the learner's next frame. A failure is reported once.
    void keep_journal();
    void write_journal();
    // The journal written at once, before a save of the progress that it describes.
    void write_journal_now();
    // Deletes the journal for good.
    void drop_journal();
    bool journal_holds_scored_quiz() const;
    // The time warning and the countdown at the right of a screen's top row, ticked at once; false
    // when the time has run out (the results are then on screen).
    bool add_countdown(Flow* row);
    // The question screen's overview of every question, on a card in parent; the grid of it.
    OverviewGrid* overview_panel(QWidget* parent, const Quiz& quiz);
    // The running quiz stopped and kept, its journal written as it stands.
    void keep_for_later();
    // A quiz kept for later is given up before another starts, when the learner agrees.
    bool kept_quiz_ok();
    // The question screen of a quiz just started or resumed, without the last quiz's overview and
    // time warnings.
    void show_new_quiz();

    // The session archive of the exam being opened: read, and what it left out said once (a
    // message to show, or nothing).
    std::optional<QString> open_archive(const std::filesystem::path& folder, const std::string& key);
    // A scored quiz into the archive, once its scoring is on disk (write_archive, after each
    // save); a failed append is reported once, and tried again after the next save.
    void keep_in_archive(ArchivedSession session);
    void write_archive();
    // With the progress erased: the archive kept beside it and started afresh; where it was kept.
    std::optional<std::filesystem::path> reset_archive();

    // The header's text-size buttons and the keys Ctrl+Plus, Ctrl+Minus and Ctrl+0.
    void add_text_size_controls(Flow* head);
    // Writes the changed settings; a failure is reported once.
    void remember(const Settings& changed);

    std::optional<std::filesystem::path> data_root_;
    FileOps& files_;
    SettingsStore settings_;
    bool settings_failing_ = false;
    void (App::*screen_)() = nullptr;  // the screen shown, drawn again when the text size changes
    // The control that had the focus when the screen was cleared, by kind and caption, unless it
    // was the one the screen gave it first; and the screen it was on.
    struct FocusNote {
        QString kind;
        QString caption;
        void (App::*screen)() = nullptr;
    };
    std::optional<FocusNote> focus_note_;
    QPointer<QWidget> first_focus_;
    KeyRouter* keys_ = nullptr;
    QHBoxLayout* nav_row_ = nullptr;
    QScrollArea* page_ = nullptr;  // holds body
    // The past session that show_session draws: its archived line and its items on the bank.
    struct PastSession {
        ArchivedSession session;
        ReopenedSession reopened;
    };
    std::optional<PastSession> past_session_;
    std::optional<SessionArchive> archive_;        // of the open exam
    std::vector<ArchivedSession> archive_pending_;  // scored, not yet in the archive
    bool archive_failing_ = false;                  // the last append failed (and was reported)
    std::optional<Journal> journal_;  // of the open exam
    QTimer journal_job;               // the journal's pending write; inactive when none is pending
    bool journal_scored_ = false;     // the journal holds a quiz that has been scored since
    bool journal_failing_ = false;    // the last write of the journal failed (and was reported)
    double journal_written_at_ = 0;   // monotonic time of the last write
    // The timed mock exam's questions and minutes, between its introduction and its begin.
    QuestionList pending_mock_;
    int pending_minutes_ = 0;
    bool overview_open_ = false;         // the question screen shows the overview of every question
    std::optional<long long> last_left_;  // the time left at the last tick, for the time warnings
    QString notice_;                     // the time warning the status line shows, until notice_until_
    double notice_until_ = 0;
    static constexpr double JOURNAL_TIME_EVERY_S = 30;  // a running countdown's time left, this often
};

}  // namespace varnelle
