#include "ui/wrap_label.hpp"

#include <QPainter>

namespace varnelle {

namespace {

void colour_and_font(QLabel* label, const QColor& fg, const QFont& font) {
    set_text_color(label, fg);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
}

}  // namespace

WrapLabel::WrapLabel(QWidget* parent, const QString& text, const QColor& fg, const QFont& font)
    : QLabel(parent), block_(text, font) {
    colour_and_font(this, fg, font);
    setText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapLabel::heightForWidth(int width) const { return block_.height_at(wrap_for(width)); }

// Layouts size this label by heightForWidth; the hint only offers the unwrapped width.
QSize WrapLabel::sizeHint() const { return {block_.natural_width() + 8, block_.line_height()}; }

QSize WrapLabel::minimumSizeHint() const { return {0, block_.line_height()}; }

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    block_.draw(painter, rect(), wrap_width(), false);
}

Paragraph::Paragraph(QWidget* parent, const QString& text, const QColor& fg, const QFont& font, int wrap,
                     bool centred)
    : QLabel(parent), block_(text, font), wrap_(wrap), centred_(centred) {
    colour_and_font(this, fg, font);
    setText(text);
}

QSize Paragraph::sizeHint() const { return {block_.widest_at(wrap_), block_.height_at(wrap_)}; }

void Paragraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    block_.draw(painter, rect(), wrap_, centred_);
}

QLabel* label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font) {
    auto* result = new QLabel(parent);
    colour_and_font(result, fg, font);
    result->setText(text);
    return result;
}

QColor text_color(const QWidget* label) { return label->palette().color(QPalette::WindowText); }

void set_text_color(QWidget* label, const QColor& fg) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, fg);
    label->setPalette(palette);
}

}  // namespace varnelle
