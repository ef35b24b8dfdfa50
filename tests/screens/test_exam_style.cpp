// The diagnostic and the timed mock exam as the real exam goes: the mock's introduction, no topic
// above its questions, marks for review, the overview of every question, the summary before
// finishing with its walks, keeping a quiz for later, the time warnings, and results that give the
// time used and a review that can be filtered and paged.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include "ui/overview_grid.hpp"
#include "../app/window_support.hpp"

namespace varnelle::testing {
namespace {

namespace fs = std::filesystem;

QString accessible_name(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

OverviewGrid* overview(App& app) {
    for (OverviewGrid* grid : app.findChildren<OverviewGrid*>())
        if (grid->isVisible()) return grid;
    return nullptr;
}

Json journal_json(const Window& w) {
    return parse_json_strict(read_file_bytes(w.progress_file().parent_path() / "quiz_cbet.json"));
}

TEST(MockIntroduction, SaysWhatComesAndTheClockStartsAtBegin) {
    Window w;
    w.open();
    App& app = *w.app;
    click(&app, "Start", 4);
    EXPECT_FALSE(app.quiz.has_value()) << "nothing runs before Begin";
    EXPECT_NE(label_named(&app, "Timed Mock Exam"), nullptr);
    EXPECT_NE(label_starting(&app, "8 questions in 60 minutes (1:00:00)"), nullptr);
    EXPECT_NE(label_starting(&app, "No feedback until the end"), nullptr);
    EXPECT_NE(label_starting(&app, "You can leave at any time and keep the exam for later"), nullptr);
    w.clock.advance(600);  // reading the introduction costs no exam time
    key(app, Qt::Key_Return);  // Begin exam has the focus
    ASSERT_TRUE(app.quiz.has_value());
    EXPECT_EQ(app.quiz->mode, MODE_MOCK);
    ASSERT_NE(app.timer_lbl, nullptr);
    EXPECT_EQ(app.timer_lbl->text(), "Time left 1:00:00");
}

// The real exam names no content area or topic above its questions; the mock's review does.
TEST(MockQuestion, ShowsNoTopicWhileAnsweringButTheReviewDoes) {
    Window w;
    w.open();
    App& app = *w.app;
    start_mock(app);
    const Question& q = *app.quiz->current().q;
    const QString breadcrumb = QString::fromStdString(app.bank->domain_name(q.domain) + "  >  " + q.topic);
    EXPECT_EQ(label_named(&app, breadcrumb), nullptr);
    finish_exam(app);
    EXPECT_NE(label_named(&app, breadcrumb), nullptr);

    click(app.nav, "Home");
    click(&app, "Start", 0);  // the diagnostic keeps them
    const Question& d = *app.quiz->current().q;
    EXPECT_NE(label_named(&app, QString::fromStdString(app.bank->domain_name(d.domain) + "  >  " + d.topic)), nullptr);
}

TEST(Marks, ToggleByButtonAndKeyShowOnTheQuestionAndComeBackWithTheQuiz) {
    Window w;
    w.open();
    App& app = *w.app;
    click(&app, "Start", 0);
    click(&app, "Mark for review  (M)");
    EXPECT_TRUE(app.quiz->items[0].marked);
    EXPECT_NE(label_named(&app, "Marked for review"), nullptr);
    QPushButton* marked = button_named(&app, "Marked  (M)");
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->isChecked());
    key(app, Qt::Key_Right);
    key(app, Qt::Key_M);
    EXPECT_TRUE(app.quiz->items[1].marked);
    key(app, Qt::Key_Left);
    key(app, Qt::Key_M);  // and off again
    EXPECT_FALSE(app.quiz->items[0].marked);
    EXPECT_EQ(journal_json(w)["items"][1]["marked"], true);

    w.app.reset();  // the program stops; the next start resumes
    w.app = std::make_unique<App>(w.dialogs, w.clock, w.random, fixture_root());
    w.app->show();
    settle();
    w.open();
    ASSERT_TRUE(w.app->quiz.has_value());
    EXPECT_FALSE(w.app->quiz->items[0].marked);
    EXPECT_TRUE(w.app->quiz->items[1].marked);
}

TEST(Overview, ShowsEveryQuestionAndGoesWhereTheLearnerClicksOrPressesEnter) {
    Window w;
    w.open();
    App& app = *w.app;
    start_mock(app);
    key(app, Qt::Key_A);  // question 1 answered
    key(app, Qt::Key_Right);
    key(app, Qt::Key_M);  // question 2 marked
    click(&app, "Overview  (O)");
    OverviewGrid* grid = overview(app);
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(label_named(&app, "Overview: 1 answered, 7 unanswered, 1 marked"), nullptr);
    EXPECT_EQ(accessible_name(grid->cell(0)), "Question 1, answered");
    EXPECT_EQ(accessible_name(grid->cell(1)), "Question 2, unanswered, marked, current");
    EXPECT_EQ(accessible_name(grid->cell(7)), "Question 8, unanswered");
    EXPECT_EQ(app.focusWidget(), grid->cell(1)) << "the overview opens on the current question";

    click_widget(grid->cell(5));
    EXPECT_EQ(app.quiz->i, 5);
    EXPECT_EQ(overview(app), nullptr) << "going to a question closes it";

    key(app, Qt::Key_O);
    grid = overview(app);
    ASSERT_NE(grid, nullptr);
    key(app, Qt::Key_Right);
    key(app, Qt::Key_Right);
    EXPECT_EQ(app.focusWidget(), grid->cell(7));
    key(app, Qt::Key_Return);
    EXPECT_EQ(app.quiz->i, 7);
    key(app, Qt::Key_O);
    key(app, Qt::Key_Escape);
    EXPECT_EQ(overview(app), nullptr);
    EXPECT_EQ(app.quiz->i, 7);
}

TEST(FinishSummary, CountsWhatIsLeftAndWalksOnlyThoseQuestions) {
    Window w;
    w.open();
    App& app = *w.app;
    click(&app, "Start", 0);  // six questions
    key(app, Qt::Key_A);
    key(app, Qt::Key_M);
    key(app, Qt::Key_Right);
    key(app, Qt::Key_Right);
    key(app, Qt::Key_B);
    key(app, Qt::Key_Right);
    key(app, Qt::Key_M);  // question 4: marked, unanswered
    click(&app, "Finish early");
    EXPECT_NE(label_named(&app, "4 unanswered, 2 marked"), nullptr);
    EXPECT_FALSE(app.quiz->finished);

    click(&app, "Review unanswered");
    std::vector<int> walked;
    while (label_starting(&app, "Diagnostic  -  Question")) {
        walked.push_back(app.quiz->i);
        EXPECT_NE(label_starting(&app, QString("Diagnostic  -  Question %1 of 6  (unanswered %2 of 4)")
                                           .arg(app.quiz->i + 1)
                                           .arg(walked.size())),
                  nullptr);
        key(app, Qt::Key_Return);
    }
    EXPECT_EQ(walked, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_NE(label_named(&app, "4 unanswered, 2 marked"), nullptr) << "the walk ends on the summary";

    click(&app, "Review marked");
    EXPECT_EQ(app.quiz->i, 0);
    key(app, Qt::Key_Return);
    EXPECT_EQ(app.quiz->i, 3);
    EXPECT_NE(button_named(&app, "Back to the summary  (Enter)"), nullptr);
    key(app, Qt::Key_Left);
    EXPECT_EQ(app.quiz->i, 0) << "Previous goes back within the walk";
    click(&app, "Finish early");
    click(&app, "Back");
    EXPECT_EQ(app.quiz->i, 0);
    EXPECT_TRUE(app.quiz->walk.empty());
    finish_exam(app);
    EXPECT_EQ(w.progress_json()["sessions"][0]["total"], 6);
}

// Kept for later, a mock exam's clock stops until it is resumed from the home screen, however long
// that takes; the drill, whose answers are saved already, goes on at the same question.
TEST(KeepForLater, StopsTheClockAndTheHomeScreenOffersTheQuizBack) {
    Window w;
    w.open();
    App& app = *w.app;
    start_mock(app);
    key(app, Qt::Key_A);
    key(app, Qt::Key_M);
    w.clock.advance(100);
    click(app.nav, "Home");  // "Keep for later" is what Enter gives
    ASSERT_EQ(w.dialogs.texts("choose").size(), 1u);
    EXPECT_FALSE(app.quiz.has_value());
    EXPECT_TRUE(fs::exists(w.progress_file().parent_path() / "quiz_cbet.json"));
    QPushButton* resume = button_named(&app, "Resume Mock exam (1 of 8 answered, 0:58:20 left)");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(app.focusWidget(), resume);

    w.clock.advance(86400);
    click_widget(resume);
    ASSERT_TRUE(app.quiz.has_value());
    EXPECT_EQ(app.timer_lbl->text(), "Time left 0:58:20");
    EXPECT_TRUE(app.quiz->items[0].marked);
    EXPECT_TRUE(app.quiz->items[0].picked.has_value());

    // Another quiz takes its place only when the learner gives it up.
    click(app.nav, "Home");
    w.dialogs.choices = {1};  // cancel
    click(&app, "Start", 0);
    EXPECT_FALSE(app.quiz.has_value());
    EXPECT_NE(button_named(&app, "Resume Mock exam (1 of 8 answered, 0:58:20 left)"), nullptr);
    w.dialogs.choices = {0};  // give it up and start
    click(&app, "Start", 0);
    ASSERT_TRUE(app.quiz.has_value());
    EXPECT_EQ(app.quiz->mode, MODE_DIAGNOSTIC);
    EXPECT_EQ(journal_json(w)["mode"], MODE_DIAGNOSTIC);

    // A drill kept for later comes back at the question it was on.
    w.dialogs.choices = {1};  // discard the diagnostic
    click(app.nav, "Home");
    click(&app, "Start", 1);
    key(app, Qt::Key_A);
    key(app, Qt::Key_Return);
    key(app, Qt::Key_Return);  // on to question 2
    click(app.nav, "Home");
    EXPECT_TRUE(w.dialogs.texts("choose").back().startsWith("Leave this Weak-area drill? Your 1 submitted answer is saved"));
    click(&app, "Resume Weak-area drill (1 of 10 answered)");
    EXPECT_EQ(app.quiz->i, 1);
}

TEST(TimeWarnings, ShowInTheStatusLineWithoutStoppingTheLearner) {
    Window w;
    w.open();
    App& app = *w.app;
    start_mock(app);
    QWidget* focus = app.focusWidget();
    const std::pair<double, const char*> steps[] = {{1801, "30 minutes left"}, {1200, "10 minutes left"}, {300, "5 minutes left"}};
    for (const auto& [passing, notice] : steps) {
        w.clock.advance(passing);
        app.tick();
        ASSERT_NE(app.notice_lbl, nullptr);
        EXPECT_EQ(app.notice_lbl->text(), notice);
        EXPECT_EQ(app.focusWidget(), focus) << notice;
    }
    key(app, Qt::Key_B);  // the learner goes on answering, and the notice stays a while
    EXPECT_EQ(app.notice_lbl->text(), "5 minutes left");
    EXPECT_TRUE(w.dialogs.asked.empty());
    w.clock.advance(61);
    app.tick();
    EXPECT_TRUE(app.notice_lbl->text().isEmpty());
}

// A quiz brought back from its journal starts clean: the overview left open and the time
// warnings of an earlier mock in this window do not carry over to it.
TEST(TimeWarnings, AQuizResumedFromItsJournalGivesNoWarningOfAnEarlierMock) {
    Window w;
    w.open("CABT");
    App& app = *w.app;
    start_mock(app);
    w.clock.advance(static_cast<double>(seconds_left(*app.quiz, w.clock.monotonic()) - 1000));  // 16:40 left
    app.tick();
    click(app.nav, "Switch Exam");  // kept for later: its journal stays

    w.open("CBET");
    start_mock(app);
    app.tick();  // about an hour left
    key(app, Qt::Key_O);
    w.dialogs.choices = {1};  // leave it, discarded
    w.dialogs.answers = {true};  // and resume the CABT mock
    click(app.nav, "Switch Exam");
    w.open("CABT");
    ASSERT_TRUE(app.quiz.has_value());
    EXPECT_EQ(overview(app), nullptr);
    w.clock.advance(1);
    app.tick();
    ASSERT_NE(app.notice_lbl, nullptr);
    EXPECT_TRUE(app.notice_lbl->text().isEmpty()) << app.notice_lbl->text().toStdString();
}

TEST(ExamResults, GiveTheTimeUsedAndFilterTheReview) {
    Window w;
    w.open();
    App& app = *w.app;
    click(&app, "Start", 0);  // six questions
    for (int n = 0; n < 5; ++n) {
        key(app, letter(n < 2 ? right_position(app) : wrong_position(app)));
        if (n == 2) key(app, Qt::Key_M);
        key(app, Qt::Key_Right);
    }
    w.clock.advance(150);
    finish_exam(app);
    EXPECT_NE(label_named(&app, "Time used 0:02:30, 25 s per question"), nullptr);
    EXPECT_NE(label_named(&app, "1 left unanswered, 1 marked"), nullptr);
    EXPECT_NE(label_named(&app, "Review: questions you missed (4)"), nullptr);
    for (const char* filter : {"All (6)", "Missed (4)", "Marked (1)", "Unanswered (1)"})
        EXPECT_NE(button_named(&app, filter), nullptr) << filter;
    EXPECT_TRUE(button_named(&app, "Missed (4)")->isChecked());
    click(&app, "Marked (1)");
    EXPECT_NE(label_named(&app, "Review: questions marked for review (1)"), nullptr);
    EXPECT_TRUE(button_named(&app, "Marked (1)")->isChecked());
    EXPECT_EQ(labels_starting(&app, "Your answer: ").size(), 1u);
    click(&app, "All (6)");
    EXPECT_EQ(labels_starting(&app, "Your answer: ").size(), 6u);
    EXPECT_EQ(labels_starting(&app, "Correct answer: ").size(), 4u) << "a right answer needs no second line";
}

// A long exam's review shows a page of cards at a time.
TEST(ExamResults, ALongReviewComesAPageAtATime) {
    Window w(std::filesystem::path(VARNELLE_SOURCE_DATA));
    w.open();
    App& app = *w.app;
    start_mock(app);
    finish_exam(app);
    EXPECT_EQ(labels_starting(&app, "Your answer: ").size(), 20u);
    click(&app, "Show 20 more  (20 of 165 shown)");
    EXPECT_EQ(labels_starting(&app, "Your answer: ").size(), 40u);
    EXPECT_NE(button_named(&app, "Show 20 more  (40 of 165 shown)"), nullptr);
}

}  // namespace
}  // namespace varnelle::testing
