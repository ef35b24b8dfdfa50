// The question screen: a pure drawing of the live quiz's current item.
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "app/app.hpp"
#include "screens/choice_row.hpp"
#include "screens/text.hpp"
#include "ui/bar.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/overview_grid.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_frame.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

// A row's colours, and its state as a screen reader says it.
struct RowLook {
    QColor background;
    QColor outline;
    QString state;
};

RowLook row_look(const QuizItem& item, int choice, bool result_shown) {
    if (result_shown && choice == item.q->answer)
        return {GOOD, GOOD_FG, item.picked == choice ? "your answer, correct" : "correct answer"};
    if (result_shown && item.picked == choice) return {BAD, BAD_FG, "your answer, incorrect"};
    if (item.picked == choice) return {SEL, SEL_BORDER, "selected"};
    return {CARD, BORDER, {}};
}

QString position_letter(std::size_t position) { return QString(QChar('A' + static_cast<int>(position))); }

Panel* feedback_panel(QWidget* parent, const Question& q, bool right) {
    auto* panel = new Panel(parent, right ? GOOD : BAD);
    QVBoxLayout* col = column(panel, QMargins(14, 12, 14, 12));
    place(col, label(panel, right ? "Correct!" : "Incorrect", right ? GOOD_FG : BAD_FG, ui_font(12, Weight::Bold)),
          {}, Qt::AlignLeft);
    if (!right) {
        const QString answer = "Correct answer: " + qs(q.choices[static_cast<std::size_t>(q.answer)]);
        place(col, new WrapLabel(panel, answer, TEXT, ui_font(10, Weight::Bold)), {.above = 2, .below = 4});
    }
    place(col, new WrapLabel(panel, qs(q.explain), TEXT, ui_font(10)));
    if (q.ref && !q.ref->empty())
        place(col, new WrapLabel(panel, "Reference: " + qs(*q.ref), MUTED, ui_font(9, Weight::Italic)), {.above = 6});
    return panel;
}

QString walk_name(const Quiz& quiz) { return quiz.walking == Walk::Marked ? "marked" : "unanswered"; }

}  // namespace

OverviewGrid* App::overview_panel(QWidget* parent, const Quiz& qz) {
    Panel* panel = card(parent, 14, 10);
    QVBoxLayout* panel_col = card_column(panel);
    const QString counts = "Overview: " + QString::number(qz.answered()) + " answered, " + QString::number(qz.blank()) +
                           " unanswered, " + QString::number(qz.marked()) + " marked";
    place(panel_col, elided_label(panel, counts, NAVY, ui_font(10, Weight::Bold)), {.below = 6}, Qt::AlignLeft);
    std::vector<CellState> cells;
    cells.reserve(qz.items.size());
    for (const QuizItem& it : qz.items) cells.push_back({it.picked.has_value(), it.marked});
    auto* grid = new OverviewGrid(panel, cells, qz.i, [this](int index) { jump_to(index); }, [this] { toggle_overview(); });
    place(panel_col, grid);
    place(panel_col,
          new WrapLabel(panel,
                        "Shaded: answered. White: unanswered. Corner flag: marked. Dark outline: this question. Click "
                        "a number, or move with the arrow keys and press Enter, to go there; Escape closes.",
                        MUTED, ui_font(9)),
          {.above = 6});
    return grid;
}

void App::show_question() {
    QWidget* screen = begin_screen(&App::show_question);
    const Quiz& qz = *quiz;
    const QuizItem& item = qz.current();
    const Question& q = *item.q;
    const int count = static_cast<int>(qz.items.size());
    const bool result_shown = qz.showing_result();

    // On a wide window the question keeps a readable line length, in a column in the middle.
    QWidget* middle = centred_column(screen, reading_width() + 2 * (28 + 23));
    QVBoxLayout* col = column(middle);

    // Where the learner stands at the left, the count and the time left at the right; where they
    // do not fit beside each other, the count and the time go on below.
    auto* top = new Flow(middle, BG, 0, 2);
    QString place_in_quiz = "  -  Question " + QString::number(qz.i + 1) + " of " + QString::number(count);
    if (!qz.walk.empty())
        place_in_quiz += "  (" + walk_name(qz) + " " + QString::number(qz.walk_at + 1) + " of " +
                         QString::number(qz.walk.size()) + ")";
    Elided* where = elided_label(top, qs(qz.mode) + place_in_quiz, NAVY, ui_font(12, Weight::Bold));
    where->keep_ends(0, static_cast<int>(place_in_quiz.size()));  // the mode gives way, the position stays
    top->add(where);
    QLabel* answered =
        label(top, "Answered " + QString::number(qz.answered()) + "/" + QString::number(count), MUTED, ui_font(10));
    answered->setContentsMargins(16, 0, 0, 0);
    top->add(answered, true);
    place(col, top, {.left = 28, .right = 28, .above = 14});
    if (!add_countdown(top)) return;  // the time ran out: the results are already on screen

    auto* position = new ProgressLine(middle, count, qz.i + 1);
    position->setMaximumHeight(14);
    place(col, position, {.left = 28, .right = 28, .above = 6, .below = 6});

    if (qz.focus && !qz.focus->empty() && qz.i == 0 && !qz.items.front().submitted) {
        QStringList lines;
        for (const std::string& line : *qz.focus) lines << qs(line);
        place(col, new WrapLabel(middle, "Focus topics: " + lines.join("; "), ACCENT_DK, ui_font(10, Weight::Italic)),
              {.left = 28, .right = 28});
    }

    // Exam style: the mark and the overview above the question, as exam screens have them.
    if (!qz.feedback) {
        auto* tools = new Flow(middle, BG, 8, 6);
        FlatButton* mark = button(tools, item.marked ? "Marked  (M)" : "Mark for review  (M)", [this] { toggle_mark(); }, false);
        mark->setCheckable(true);
        mark->setChecked(item.marked);
        tools->add(button(tools, overview_open_ ? "Close overview  (O)" : "Overview  (O)", [this] { toggle_overview(); }, false), true);
        tools->add(mark, true);
        place(col, tools, {.left = 28, .right = 28, .below = 4});
    }
    OverviewGrid* overview = nullptr;
    if (!qz.feedback && overview_open_) {
        overview = overview_panel(middle, qz);
        place(col, overview->parentWidget(), {.left = 28, .right = 28, .above = 2, .below = 6});
    }

    auto* area = new ScrollFrame(middle);
    place(col, area, {.left = 28, .right = 28, .above = 4}, {}, 1);
    auto* holder = new QWidget;
    QVBoxLayout* holder_col = column(holder, QMargins(0, 4, 0, 4));
    Panel* question_card = card(holder, 22, 18);
    holder_col->addWidget(question_card);
    area->add(holder);
    QVBoxLayout* card_col = card_column(question_card);
    // The real exam names no content area or topic above its questions: neither does the mock.
    if (qz.mode != MODE_MOCK)
        place(card_col, elided_label(question_card, qs(bank->domain_name(q.domain)) + "  >  " + qs(q.topic), MUTED, ui_font(9)));
    if (item.marked)
        place(card_col, label(question_card, "Marked for review", WARN_FG, ui_font(9, Weight::Bold)), {}, Qt::AlignLeft);
    place(card_col, new WrapLabel(question_card, qs(q.q), TEXT, ui_font(13)), {.above = 6, .below = 14});
    QWidget* first = nullptr;  // the picked choice, else the first
    for (std::size_t p = 0; p < item.order.size(); ++p) {
        const int choice = item.order[p];
        const RowLook look = row_look(item, choice, result_shown);
        auto* choice_row = new ChoiceRow(question_card, position_letter(p),
                                         qs(q.choices[static_cast<std::size_t>(choice)]), look.state, look.background,
                                         look.outline);
        if (!result_shown) connect(choice_row, &QAbstractButton::clicked, this, [this, choice] { pick(choice); });
        if (!first || item.picked == choice) first = choice_row;
        place(card_col, choice_row, {.above = 4, .below = 4});
    }
    if (result_shown) place(card_col, feedback_panel(question_card, q, item.right()), {.above = 14});

    // Finish early and the key hint at the left, Previous and the primary button at the right;
    // where the width runs out (large text), they go on in a second line.
    auto* buttons = new Flow(middle, BG, 8, 8);
    place(col, buttons, {.left = 28, .right = 28, .above = 12, .below = 12});
    QWidget* primary = nullptr;
    if (qz.feedback) {
        if (!item.submitted)
            primary = button(buttons, "Submit answer  (Enter)", [this] { submit(); });
        else
            primary = button(buttons, qz.last_item() ? "Finish" : "Next question  (Enter)", [this] { next_q(); });
    } else {
        const bool walk_ends = !qz.walk.empty() && qz.walk_at + 1 == qz.walk.size();
        const QString next = walk_ends ? "Back to the summary  (Enter)"
                                       : (qz.walk.empty() && qz.last_item() ? "Finish exam  (Enter)" : "Next  (Enter)");
        primary = button(buttons, next, [this] { next_q(); });
        if (!qz.last_item() || !qz.walk.empty()) buttons->add(button(buttons, "Finish early", [this] { finish_confirm(); }, false));
    }
    const std::size_t shown = item.order.size();
    QString keys = "Keys: A-" + position_letter(shown - 1) + " or 1-" + QString::number(shown) + " to choose";
    if (!qz.feedback) keys += ", Left and Right to move";
    QLabel* hint = label(buttons, keys, MUTED, ui_font(9));
    hint->setContentsMargins(4, 0, 4, 0);
    buttons->add(hint);
    if (can_go_back(qz)) buttons->add(button(buttons, "Previous", [this] { prev_q(); }, false), true);
    buttons->add(primary, true);

    route_keys();
    show_screen(screen, overview ? overview->cell(qz.i) : (result_shown ? primary : first));
}

}  // namespace varnelle
