// Before a timed mock exam: what the learner is about to sit and how it goes, with the clock
// still stopped until "Begin exam".
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "app/app.hpp"
#include "core/quiz_time.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/score_card.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

void App::show_mock_intro() {
    QWidget* screen = begin_screen(&App::show_mock_intro);
    const int count = static_cast<int>(pending_mock_.size());
    const int minutes = pending_minutes_;

    QVBoxLayout* col = reading_column(screen);
    QWidget* content = col->parentWidget();
    Panel* intro = card(content, 22, 18);
    QVBoxLayout* card_col = card_column(intro);
    place(card_col, label(intro, "Timed Mock Exam", NAVY, ui_font(16, Weight::Bold)), {}, Qt::AlignLeft);
    const QString length =
        minutes > 0 ? QString::number(count) + " questions in " + QString::number(minutes) + " minutes (" +
                          qs(clock_text(minutes * 60LL)) + "), weighted like the real exam."
                    : QString::number(count) + " questions without a time limit, weighted like the real exam.";
    const QStringList lines{
        length,
        "No feedback until the end: once you finish you see your score, the time you used and a review of every "
        "question, with its content area and topic.",
        "Mark a question to come back to with \"Mark for review\" or the M key. The overview (the \"Overview\" "
        "button or the O key) shows every question as answered, unanswered or marked and takes you to any of them; "
        "the Left and Right keys move between questions.",
        "\"Finish exam\" first shows what is unanswered and marked, so that you can go through those before you "
        "finish. Unanswered questions count as wrong, as on the real exam.",
        "You can leave at any time and keep the exam for later: its clock stops until you resume it.",
        minutes > 0 ? "The countdown starts when you press \"Begin exam\"." : "It starts when you press \"Begin exam\".",
    };
    for (const QString& line : lines) place(card_col, new WrapLabel(intro, line, TEXT, ui_font(11)), {.above = 8});
    FlatButton* begin = button(
        intro, "Begin exam",
        [this] { start_quiz(MODE_MOCK, std::exchange(pending_mock_, {}), false, pending_minutes_); }, true, true);
    place(card_col, begin, {.above = 16}, Qt::AlignLeft);
    place(col, intro);
    col->addStretch();
    show_screen(screen, begin);
}

}  // namespace varnelle
