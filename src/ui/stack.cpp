#include "ui/stack.hpp"

#include <algorithm>

#include "ui/palette.hpp"

namespace varnelle {

namespace {

// The sizes a column layout reads from a widget with a preferred size policy.
QSize preferred_size(const QWidget* w) {
    return w->sizeHint().expandedTo(w->minimumSizeHint()).boundedTo(w->maximumSize()).expandedTo(w->minimumSize());
}

QSize least_size(const QWidget* w) {
    return w->minimumSizeHint().boundedTo(w->maximumSize()).expandedTo(w->minimumSize());
}

}  // namespace

Stack::Stack(QWidget* parent, const QColor& background, const QColor& outline, int outline_width, QMargins margins)
    : PlacingPanel(parent, background, outline, outline_width), margins_(margins) {}

void Stack::add(QWidget* w, Pad pad, bool natural) {
    w->setParent(this);
    items_.push_back({w, pad, natural});
    hfw_width_ = -1;
    updateGeometry();
}

int Stack::item_height(const Item& item, int width) const {
    const QWidget* w = item.widget;
    if (!w->hasHeightForWidth()) return preferred_size(w).height();
    return std::clamp(w->heightForWidth(width), w->minimumHeight(), w->maximumHeight());
}

QSize Stack::sizeHint() const {
    QSize size(0, 0);
    for (const Item& item : items_) {
        const QSize hint = preferred_size(item.widget);
        size.setWidth(std::max(size.width(), hint.width()));
        size.rheight() += item.pad.above + hint.height() + item.pad.below;
    }
    return size.grownBy(margins_);
}

QSize Stack::minimumSizeHint() const {
    QSize size(0, 0);
    for (const Item& item : items_) {
        const QSize least = least_size(item.widget);
        size.setWidth(std::max(size.width(), least.width()));
        size.rheight() += item.pad.above + least.height() + item.pad.below;
    }
    return size.grownBy(margins_);
}

int Stack::heightForWidth(int width) const {
    if (width == hfw_width_) return hfw_;
    const int inner = width - margins_.left() - margins_.right();
    int height = margins_.top() + margins_.bottom();
    for (const Item& item : items_) height += item.pad.above + item_height(item, inner) + item.pad.below;
    hfw_width_ = width;
    hfw_ = height;
    return height;
}

void Stack::place() {
    const int inner = width() - margins_.left() - margins_.right();
    int y = margins_.top();
    for (const Item& item : items_) {
        QWidget* w = item.widget;
        y += item.pad.above;
        const int height = item_height(item, inner);
        const int width = std::min(item.natural ? std::min(inner, preferred_size(w).width()) : inner, w->maximumWidth());
        w->setGeometry(margins_.left(), y, std::max(width, 0), height);
        y += height + item.pad.below;
    }
}

Stack* stack_card(QWidget* parent, int padx, int pady) {
    return new Stack(parent, CARD, BORDER, 1, QMargins(padx + 1, pady + 1, padx + 1, pady + 1));
}

}  // namespace varnelle
