// A past session opened again from the history: its score as it was recorded, what the archive
// kept beside it, and its review, read-only.
#include <QVBoxLayout>

#include "app/app.hpp"
#include "core/study_texts.hpp"
#include "screens/review_list.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/score_card.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

Panel* session_card(App& app, QWidget* parent, const ArchivedSession& s, const ReopenedSession& reopened,
                    FlatButton** back) {
    const auto [result, col] = score_card(parent, qs(s.mode) + ", " + qs(s.date), s.correct, s.total);
    if (const std::string kept = past_session_text(s); !kept.empty())
        place(col, new WrapLabel(result, qs(kept), MUTED, ui_font(10)));
    if (const std::string left = left_out_text(reopened.missing.size(), reopened.changed.size()); !left.empty())
        place(col, new WrapLabel(result, qs(left), MUTED, ui_font(10)), {.above = 4});
    *back = button(result, "Back to My Progress", [&app] { app.show_progress(); }, false);
    place(col, *back, {.above = 12}, Qt::AlignLeft);
    return result;
}

}  // namespace

void App::show_session() {
    QWidget* screen = begin_screen(&App::show_session);
    QVBoxLayout* col = reading_column(screen);
    QWidget* content = col->parentWidget();
    FlatButton* back = nullptr;
    place(col, session_card(*this, content, past_session_->session, past_session_->reopened, &back));
    place(col, review_of(content, *bank, past_session_->reopened.items, true), {.above = 16});
    show_screen(screen, back);
}

}  // namespace varnelle
