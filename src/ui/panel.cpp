#include "ui/panel.hpp"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/layout.hpp"
#include "ui/palette.hpp"

namespace varnelle {

Panel::Panel(QWidget* parent, const QColor& background, const QColor& outline, int outline_width)
    : QWidget(parent), background_(background), outline_(outline), outline_width_(outline_width) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::paintEvent(QPaintEvent*) { paint_panel(this, background_, outline_, outline_width_); }

void paint_panel(QWidget* widget, const QColor& background, const QColor& outline, int outline_width) {
    QPainter painter(widget);
    const QRect all = widget->rect();
    if (outline_width <= 0) {
        painter.fillRect(all, background);
        return;
    }
    painter.fillRect(all, outline);
    painter.fillRect(all.adjusted(outline_width, outline_width, -outline_width, -outline_width), background);
}

Panel* card(QWidget* parent, int padx, int pady) {
    auto* result = new Panel(parent, CARD, BORDER, 1);
    column(result, QMargins(padx + 1, pady + 1, padx + 1, pady + 1));
    return result;
}

QVBoxLayout* card_column(Panel* card) { return static_cast<QVBoxLayout*>(card->layout()); }

}  // namespace varnelle
