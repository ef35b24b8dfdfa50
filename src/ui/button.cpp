#include "ui/button.hpp"

#include <QPainter>

#include "ui/fonts.hpp"
#include "ui/palette.hpp"

namespace varnelle {

namespace {

constexpr int RING = 1;

FlatButton* connected(FlatButton* b, std::function<void()> action) {
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

}  // namespace

FlatButton::FlatButton(QWidget* parent, const QString& caption, const ButtonLook& look, const QFont& font)
    : QPushButton(caption, parent), look_(look) {
    setFont(font);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(caption);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize FlatButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * (look_.padx + RING),
            metrics.height() + 2 * (look_.pady + RING)};
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor fill = isDown() ? look_.pressed_background : look_.background;
    if (look_.ring.isValid()) {
        painter.fillRect(rect(), hasFocus() ? NAVY : look_.ring);
        painter.fillRect(rect().adjusted(RING, RING, -RING, -RING), fill);
    } else {
        painter.fillRect(rect(), fill);
    }
    painter.setPen(look_.foreground);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

FlatButton* button(QWidget* parent, const QString& caption, std::function<void()> action, bool primary, bool big) {
    ButtonLook look = primary ? ButtonLook{ACCENT, WHITE, ACCENT_DK, BORDER, 18, 0}
                              : ButtonLook{SECONDARY_BG, NAVY, SEL, BORDER, 18, 0};
    look.pady = big ? 10 : 6;
    const QFont font = ui_font(big ? 13 : 11, primary ? Weight::Bold : Weight::Normal);
    return connected(new FlatButton(parent, caption, look, font), std::move(action));
}

FlatButton* nav_look_button(QWidget* parent, const QString& caption, std::function<void()> action) {
    const ButtonLook look{NAVY, WHITE, ACCENT, QColor(), 10, 4};
    return connected(new FlatButton(parent, caption, look, ui_font(10)), std::move(action));
}

}  // namespace varnelle
