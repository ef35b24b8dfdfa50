// Before a quiz without feedback is scored: how many questions are unanswered and marked, the
// walks through them, and the finish itself.
#include <QLabel>
#include <QVBoxLayout>

#include "app/app.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/score_card.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

void App::show_finish_summary() {
    QWidget* screen = begin_screen(&App::show_finish_summary);
    overview_open_ = false;
    quiz->walk.clear();  // the summary is where every walk starts and ends
    const Quiz& qz = *quiz;

    QVBoxLayout* col = reading_column(screen);
    QWidget* content = col->parentWidget();
    Panel* summary = card(content, 22, 18);
    QVBoxLayout* card_col = card_column(summary);
    auto* top = new Flow(summary, CARD, 0, 2);
    top->add(elided_label(top, "Finish the " + qs(qz.mode) + "?", NAVY, ui_font(16, Weight::Bold)));
    place(card_col, top);
    if (!add_countdown(top)) return;  // the clock goes on here as on the questions; it ran out
    place(card_col, label(summary, qs(summary_line(qz)), TEXT, ui_font(14, Weight::Bold)), {.above = 10}, Qt::AlignLeft);
    place(card_col,
          new WrapLabel(summary,
                        "Unanswered questions count as wrong, as on the real exam. A walk goes through only those "
                        "questions and comes back here.",
                        MUTED, ui_font(10)),
          {.above = 4});

    auto* buttons = new Flow(summary, CARD, 8, 8);
    FlatButton* first = nullptr;
    if (qz.blank() > 0) {
        first = button(buttons, "Review unanswered", [this] { walk(Walk::Unanswered); }, false);
        buttons->add(first);
    }
    if (qz.marked() > 0) {
        FlatButton* marked = button(buttons, "Review marked", [this] { walk(Walk::Marked); }, false);
        buttons->add(marked);
        if (!first) first = marked;
    }
    FlatButton* finish_button = button(buttons, "Finish exam", [this] { finish(); });
    buttons->add(finish_button, true);
    buttons->add(button(buttons, "Back", [this] { show_question(); }, false), true);
    place(card_col, buttons, {.above = 16});
    place(col, summary);
    col->addStretch();
    show_screen(screen, first ? first : finish_button);
}

}  // namespace varnelle
