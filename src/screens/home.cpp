// Opening an exam, the home screen with its five study modes, the content-area picker
// and the weak-area drill.
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app.hpp"
#include "core/atomic_file.hpp"
#include "core/guidance.hpp"
#include "core/quiz_time.hpp"
#include "core/platform.hpp"
#include "core/study_texts.hpp"
#include "screens/readiness_card.hpp"
#include "screens/text.hpp"
#include "ui/bar.hpp"
#include "ui/button.hpp"
#include "ui/fonts.hpp"
#include "ui/grid_card.hpp"
#include "ui/layout.hpp"
#include "ui/meter_rows.hpp"
#include "ui/modal_window.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_frame.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

constexpr int DRILL_SIZE = 20;
constexpr std::size_t FOCUS_LINES = 6;
constexpr int PRACTICE_SIZE = 15;

struct Mode {
    QString title;
    QString description;
    std::function<void()> start;
};

Panel* mode_card(QWidget* parent, const Mode& mode, bool primary, FlatButton** start) {
    Panel* result = card(parent, 16, 14);
    QVBoxLayout* col = card_column(result);
    place(col, new WrapLabel(result, mode.title, NAVY, ui_font(13, Weight::Bold)));
    place(col, new WrapLabel(result, mode.description, MUTED, ui_font(10)), {.above = 2, .below = 10});
    col->addStretch();  // the Start buttons of a row sit at the same height
    *start = button(result, "Start", mode.start, primary);
    place(col, *start, {}, Qt::AlignLeft);
    result->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // equal columns
    return result;
}

// Before the first diagnostic it asks for one; after it, it names the next step.
Panel* intro_card(QWidget* parent, const Bank& bank, const std::optional<NextStep>& step) {
    Panel* result = card(parent, 20, 16);
    QVBoxLayout* col = card_column(result);
    place(col, elided_label(result, qs(bank.meta.name), NAVY, ui_font(16, Weight::Bold)));
    place(col, new WrapLabel(result, qs(bank.meta.about), MUTED, ui_font(10)), {.above = 4});
    const QString hint = step ? qs(next_step_text(bank, *step))
                              : "Start with the Diagnostic Exam. It samples every content area by its exam weight, then "
                                "shows your weak points and builds supplemental drills for them.";
    place(col, new WrapLabel(result, hint, ACCENT_DK, ui_font(11, Weight::Bold)), {.above = 10});
    return result;
}

Panel* areas_card(QWidget* parent, const Bank& bank, const DomainStats& areas) {
    const auto [result, rows, col] =
        grid_card(parent, "Content areas and your mastery", {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft});
    for (const Domain& domain : bank.domains) {
        const auto found = std::find_if(areas.begin(), areas.end(), [&](const auto& e) { return e.first == domain.id; });
        const TopicStat stat = found == areas.end() ? TopicStat{0, 0, 0, std::nullopt, NOT_TESTED} : found->second;
        QLabel* weight = label(rows, qs(domain.weight_text) + "% of exam", MUTED, ui_font(9));
        weight->setContentsMargins(12, 0, 12, 0);
        auto* meter = new QWidget(rows);
        place(row(meter), bar(meter, stat.pct, pct_color(stat.pct)), {.above = 3, .below = 3});
        const QString status = stat.pct ? QString::number(*stat.pct) + "%  " + qs(stat.status) : QString(NOT_TESTED);
        QLabel* status_lbl = label(rows, status, status_color(stat.status), ui_font(10, Weight::Bold));
        status_lbl->setContentsMargins(12, 0, 12, 0);
        rows->add_row(new WrapLabel(rows, qs(domain.name), TEXT, ui_font(10)), {weight, meter, status_lbl});
    }
    const QString note = "Dashed line = " + QString::number(PASS_PCT) +
                         "% passing target. Domain weights: " + qs(bank.meta.weight_source);
    place(col, new Paragraph(result, note, MUTED, ui_font(8), scaled(800), false), {.above = 8}, Qt::AlignLeft);
    return result;
}

}  // namespace

void App::open_exam(const std::string& key) {
    if (!unsaved_answers_ok("Open the exam anyway? The answers not yet saved will be lost.")) return;
    std::optional<SavedQuiz> saved;
    std::optional<QString> journal_note;  // told once the exam is open
    bool journal_usable = true, journal_stale = false;
    try {
        Bank loaded = load_bank(key);
        Progress opened(key, clock);
        Journal quiz_journal(journal_path(opened.path.parent_path(), key), clock, files_);
        try {
            saved = quiz_journal.read(loaded);  // its items point into the bank's questions, which move with it
            journal_stale = saved && reconcile(*saved, opened) == Standing::Scored;
        } catch (const JournalUnreadable& e) {
            // Like the progress file: what cannot be read now may be readable later, so it stays,
            // and no quiz of this opening is written over it.
            journal_note = "Your unfinished quiz could not be read just now (" + QString::fromStdString(e.what()) +
                           "). It is left as it is, to be offered again the next time you open this exam.";
            journal_usable = false;
        } catch (const JournalError& e) {
            const QString reason = QString::fromStdString(e.what());
            try {
                journal_note = "Your unfinished quiz could not be restored (" + reason + "), so its file was kept as " +
                               QString::fromStdString(path_text(quiz_journal.keep_aside())) + ".";
            } catch (const std::exception& aside) {
                journal_note = "Your unfinished quiz could not be restored (" + reason +
                               "), and its file could not be moved aside: " + QString::fromStdString(aside.what());
                journal_usable = false;
            }
        }
        quiz.reset();
        kept.reset();  // its journal stays with its exam, offered when that exam opens
        bank = std::move(loaded);
        progress = std::move(opened);
        if (journal_usable) {
            journal_ = std::move(quiz_journal);
        } else {
            journal_.reset();
        }
        journal_scored_ = false;
    } catch (const std::exception& e) {
        dialogs.error(QString("Could not open the %1 exam:\n%2").arg(qs(key).toUpper(), QString::fromUtf8(e.what())));
        return;
    }
    const std::optional<QString> archive_note = open_archive(progress->path.parent_path(), key);
    if (settings().last_exam != key) {
        Settings changed = settings();
        changed.last_exam = key;
        remember(changed);
    }
    title_lbl->setText(exam_title());
    if (journal_note) dialogs.info(*journal_note);
    if (archive_note) dialogs.info(*archive_note);
    if (journal_stale) {
        // Its scoring is on disk: offered again, it would be scored twice. The program stopped
        // before the quiz went into the archive, or just after.
        if (auto scored = archived_from_journal(saved->quiz, *progress)) keep_in_archive(std::move(*scored));
        drop_journal();
    } else if (saved && offer_resume(std::move(*saved))) {
        return;
    }
    show_home();
}

void App::show_home() {
    QWidget* screen = begin_screen(&App::show_home);
    const ExamMeta& meta = bank->meta;
    title_lbl->setText(exam_title());

    const QuestionRecords records = progress->records_of(bank->questions);  // read once for the views below
    const TopicStats topics = progress->topic_stats(*bank, records);
    const DomainStats areas = progress->domain_stats(*bank, &topics);
    const bool has_history = std::any_of(areas.begin(), areas.end(), [](const auto& e) { return e.second.attempts > 0; });
    const int bank_size = static_cast<int>(bank->questions.size());
    const int dsize = std::min(meta.diagnostic_size, bank_size);
    const int msize = std::min(meta.exam_questions, bank_size);
    const int minutes = mock_minutes(meta, msize);
    const QuestionList missed = missed_questions(*bank, *progress);

    auto* scroll = new ScrollFrame(screen);
    column(screen)->addWidget(scroll);
    auto* content = new QWidget;
    QVBoxLayout* col = column(content, QMargins(28, 20, 28, 20));
    scroll->add(content);

    const Readiness readiness = estimate_readiness(*bank, records);
    place(col, intro_card(content, *bank, next_step(*progress, readiness)));
    FlatButton* resume = nullptr;
    if (kept) {
        resume = button(content, qs(resume_label(kept->quiz, kept->time_left)), [this] { resume_kept(); }, true, true);
        resume->set_wraps(true);  // the narrowest window and large text
        place(col, resume, {.left = 6, .right = 6, .above = 16}, Qt::AlignLeft);
    }

    const std::vector<Mode> modes{
        {"1. Diagnostic Exam",
         QString::number(dsize) + " questions weighted like the real exam. Results and explanations at the end.",
         [this, dsize] { start_quiz(MODE_DIAGNOSTIC, build_weighted(*bank, *progress, dsize, random), false); }},
        {"2. Strengthen Weak Areas",
         "Supplemental questions targeted at your weakest topics, with an explanation after every answer.",
         [this] { start_drill(); }},
        {"Practice by Content Area", "Pick one domain and practice it with instant feedback.",
         [this] { show_domain_pick(); }},
        {"Review Missed Questions (" + QString::number(missed.size()) + ")", "Retry every question you most recently got wrong.",
         [this, missed] {
             if (missed.empty()) {
                 dialogs.info("No missed questions right now. Nice work!");
                 return;
             }
             QuestionList shuffled = missed;
             random.shuffle(shuffled);
             start_quiz(MODE_MISSED, shuffled, true);
         }},
        {"Timed Mock Exam",
         QString::number(msize) + " questions in about " + QString::number(minutes) +
             " minutes, weighted like the real exam, no feedback until the end.",
         [this, msize, minutes] {
             if (!kept_quiz_ok()) return;
             QuestionList set = build_weighted(*bank, *progress, msize, random);
             if (set.empty()) {
                 start_quiz(MODE_MOCK, set, false, minutes);  // which says there is nothing to ask
                 return;
             }
             pending_mock_ = std::move(set);
             pending_minutes_ = minutes;
             show_mock_intro();
         }},
    };
    auto* grid_panel = new QWidget(content);
    auto* grid = new QGridLayout(grid_panel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    FlatButton* first = nullptr;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const bool primary = i < 2 || has_history;
        FlatButton* start = nullptr;
        grid->addWidget(mode_card(grid_panel, modes[i], primary, &start), static_cast<int>(i / 2), static_cast<int>(i % 2));
        if (!first) first = start;
    }
    place(col, grid_panel, {.above = 16, .below = 16});

    const StudyDay day{exam_date(), today(clock), start_of_today(clock)};
    place(col, readiness_card(content, *bank, records, readiness, day, [this] { show_exam_date(); }),
          {.below = 16});
    place(col, areas_card(content, *bank, areas));
    show_screen(screen, resume ? resume : first);
}

void App::show_domain_pick() {
    QDialog* picker = modal_window(this, "Practice by content area");

    QVBoxLayout* col = column(picker, QMargins(20, 16, 20, 16));
    place(col, label(picker, "Choose a content area", NAVY, ui_font(13, Weight::Bold)), {.below = 10}, Qt::AlignLeft);
    for (const Domain& domain : bank->domains) {
        const QString caption = qs(domain.name) + "  (" + QString::number(bank->count_in(domain.id)) + " questions)";
        auto start = [this, picker, id = domain.id, name = domain.name] {
            picker->close();
            QuestionList area;
            for (const Question& q : bank->questions)
                if (q.domain == id) area.push_back(&q);
            const int k = std::min(PRACTICE_SIZE, static_cast<int>(area.size()));
            start_quiz(practice_mode(name), spread_pick(area, k, *progress, random), true);
        };
        place(col, button(picker, caption, start, false), {.above = 3, .below = 3});
    }
    picker->show();
}

void App::start_drill() {
    const Drill drill = build_drill(*bank, *progress, DRILL_SIZE, random);
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < drill.focus.size() && n < FOCUS_LINES; ++n) {
        const TopicKey& topic = drill.focus[n];
        lines.push_back(topic.second + " (" + bank->domain_name(topic.first) + ")");
    }
    start_quiz(MODE_DRILL, drill.questions, true, std::nullopt, lines);
}

}  // namespace varnelle
