#include "ui/scroll_frame.hpp"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui/layout.hpp"

namespace varnelle {

namespace {

constexpr int NOTCH = 120;

}  // namespace

ScrollFrame::ScrollFrame(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    auto* box = row(this);
    canvas = new QScrollArea(this);
    canvas->setFrameShape(QFrame::NoFrame);
    canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);  // no empty bar beside short content
    canvas->setWidgetResizable(true);
    canvas->setFocusPolicy(Qt::NoFocus);  // no invisible Tab stop: the window's page keys scroll it
    inner = new QWidget;
    // Exactly as wide as the view, never wider: the scroll area would otherwise widen inner
    // to its content's minimum width, past the visible area. Content that cannot be as
    // narrow gives way (wrapping and elided labels).
    inner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column(inner)->addStretch();  // shorter content stays at the top
    canvas->setWidget(inner);
    keep_focus_in_sight(this, canvas, inner, 8);
    box->addWidget(canvas);
}

void ScrollFrame::add(QWidget* w) {
    auto* box = static_cast<QVBoxLayout*>(inner->layout());
    w->setParent(inner);
    box->insertWidget(box->count() - 1, w);
}

int ScrollFrame::step() const { return std::max(1, canvas->viewport()->height() / 10); }

void ScrollFrame::scroll_steps(int steps) {
    QScrollBar* bar = canvas->verticalScrollBar();
    bar->setValue(bar->value() + steps * step());
}

void ScrollFrame::install_wheel() {
    if (wheel_installed_) return;
    qApp->installEventFilter(this);
    wheel_installed_ = true;
}

void ScrollFrame::remove_wheel() {
    if (!wheel_installed_) return;
    qApp->removeEventFilter(this);
    wheel_installed_ = false;
}

void ScrollFrame::enterEvent(QEnterEvent* event) {
    install_wheel();
    QFrame::enterEvent(event);
}

void ScrollFrame::leaveEvent(QEvent* event) {
    remove_wheel();
    QFrame::leaveEvent(event);
}

// A retired screen is hidden before it is deleted; it must not keep the wheel meanwhile.
void ScrollFrame::hideEvent(QHideEvent* event) {
    remove_wheel();
    QFrame::hideEvent(event);
}

bool ScrollFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return QFrame::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    scroll_steps(-delta / NOTCH);  // integer division cuts toward zero
    return true;
}

void keep_focus_in_sight(QObject* context, QScrollArea* area, QWidget* content, int margin) {
    QObject::connect(qApp, &QApplication::focusChanged, context, [area, content, margin](QWidget*, QWidget* now) {
        if (now && content->isAncestorOf(now)) area->ensureWidgetVisible(now, 0, margin);
    });
}

}  // namespace varnelle
