// The keyboard focus: given to the first thing to act on when a screen is shown, kept on
// the same control when the same screen is drawn again, Tab in the order the controls are
// seen (header first), and the page keys for the screen's scrolling part from anywhere.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "app/app.hpp"
#include "ui/row_list.hpp"
#include "ui/scroll_frame.hpp"

namespace varnelle {

namespace {

QString caption_of(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

// Where a control is seen in the window. The lines of a list that scrolls within the page and are
// out of its sight count at its edge, in their order, so that Tab goes through the list's lines
// before what follows the list.
QRect seen_at(QWidget* window, QWidget* w) {
    const QRect at(w->mapTo(window, QPoint()), w->size());
    const RowList* list = nullptr;
    for (QWidget* p = w->parentWidget(); p && !list; p = p->parentWidget()) list = qobject_cast<const RowList*>(p);
    if (!list) return at;
    const QRect view(list->viewport()->mapTo(window, QPoint()), list->viewport()->size());
    if (at.intersects(view)) return at & view;
    const int edge = at.bottom() < view.top() ? view.top() : view.bottom();
    return QRect(view.left(), edge, view.width(), 1);
}

// Controls reached with Tab, as they are seen: row by row from the top (widgets whose
// heights overlap share a row), each row from the left.
std::vector<QWidget*> controls_in_order(QWidget* window) {
    struct Placed {
        QWidget* widget;
        QRect at;
    };
    std::vector<Placed> placed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        placed.push_back({w, seen_at(window, w)});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        const bool same_row = a.at.top() < b.at.bottom() && b.at.top() < a.at.bottom();
        if (!same_row) return a.at.top() < b.at.top();
        return a.at.left() < b.at.left();
    });
    std::vector<QWidget*> order;
    for (const Placed& p : placed) order.push_back(p.widget);
    return order;
}

}  // namespace

void App::note_focus() {
    focus_note_.reset();
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this || focused == first_focus_) return;
    focus_note_ = FocusNote{focused->metaObject()->className(), caption_of(focused), screen_};
}

std::vector<QWidget*> App::order_tabs() {
    std::vector<QWidget*> order = controls_in_order(this);
    for (std::size_t n = 1; n < order.size(); ++n) QWidget::setTabOrder(order[n - 1], order[n]);
    return order;
}

void App::give_focus(QWidget* first, const std::vector<QWidget*>& order) {
    first_focus_ = first;
    QWidget* target = first;
    if (focus_note_ && focus_note_->screen == screen_) {
        for (QWidget* w : order)
            if (w->metaObject()->className() == focus_note_->kind && caption_of(w) == focus_note_->caption) {
                target = w;
                break;
            }
    }
    focus_note_.reset();
    if (target) target->setFocus(Qt::OtherFocusReason);
}

void App::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = page_->verticalScrollBar();  // the page, or the screen's own scrolling part
    for (ScrollFrame* f : body->findChildren<ScrollFrame*>())
        if (f->isVisible()) bar = f->canvas->verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
        case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        default: QMainWindow::keyPressEvent(event); return;
    }
}

}  // namespace varnelle
