#include "ui/flow.hpp"

#include <QEvent>
#include <algorithm>

#include "ui/layout.hpp"

namespace varnelle {

Flow::Flow(QWidget* parent, const QColor& background, int gap, int line_gap, bool even)
    : PlacingPanel(parent, background), gap_(gap), line_gap_(line_gap), even_(even) {}

void Flow::add(QWidget* w, bool right) {
    w->setParent(this);
    w->installEventFilter(this);  // a panel among the widgets tells of its new size this way
    items_.push_back({w, right});
    updateGeometry();
}

bool Flow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) relayout();
    return PlacingPanel::eventFilter(watched, event);
}

int Flow::arrange(int width, std::vector<QRect>* places) const {
    std::vector<const QWidget*> shown;
    std::vector<bool> right;
    for (const Item& item : items_)
        if (!item.widget->isHidden()) {
            shown.push_back(item.widget);
            right.push_back(item.right);
        }
    std::vector<QRect> at(shown.size());
    int total = 0;
    for (std::size_t n = 0; n < shown.size(); ++n) total += natural_size(shown[n]).width() + (n > 0 ? gap_ : 0);
    const bool one_line = total <= width;

    int y = 0;
    std::size_t n = 0;
    while (n < shown.size()) {
        // One line: as many widgets as fit, at least one (as wide as the line at most).
        std::size_t end = n;
        int used = 0;
        while (end < shown.size()) {
            const int w = std::min(natural_size(shown[end]).width(), width);
            if (end > n && used + gap_ + w > width) break;
            used += (end > n ? gap_ : 0) + w;
            ++end;
        }
        int line_height = 0;
        for (std::size_t k = n; k < end; ++k)
            line_height = std::max(line_height, height_at(shown[k], std::min(natural_size(shown[k]).width(), width)));
        int left = 0;
        int right_edge = width;
        // The widgets at the right, right to left, while all fit on one line.
        for (std::size_t k = end; one_line && k-- > n;) {
            if (!right[k]) break;
            const int w = natural_size(shown[k]).width();
            right_edge -= w;
            at[k] = QRect(right_edge, y, w, 0);
            right_edge -= gap_;
        }
        if (even_) left = (width - used) / 2;
        for (std::size_t k = n; k < end; ++k) {
            if (one_line && right[k] && at[k].width() > 0) continue;
            const int w = std::min(natural_size(shown[k]).width(), width);
            at[k] = QRect(left, y, w, 0);
            left += w + gap_;
        }
        for (std::size_t k = n; k < end; ++k) {
            const int h = even_ ? line_height : height_at(shown[k], at[k].width());
            at[k].moveTop(y + (line_height - h) / 2);
            at[k].setHeight(h);
        }
        y += line_height + (end < shown.size() ? line_gap_ : 0);
        n = end;
    }
    if (places) *places = at;
    return y;
}

QSize Flow::sizeHint() const {
    int width = 0;
    int height = 0;
    int count = 0;
    for (const Item& item : items_) {
        if (item.widget->isHidden()) continue;
        const QSize s = natural_size(item.widget);
        width += s.width() + (count++ > 0 ? gap_ : 0);
        height = std::max(height, s.height());
    }
    return {width, height};
}

QSize Flow::minimumSizeHint() const {
    int width = 0;
    for (const Item& item : items_)
        if (!item.widget->isHidden()) width = std::max(width, item.widget->minimumSizeHint().width());
    return {width, heightForWidth(width)};
}

int Flow::heightForWidth(int width) const { return arrange(width, nullptr); }

void Flow::place() {
    std::vector<QRect> places;
    arrange(width(), &places);
    std::size_t n = 0;
    for (const Item& item : items_)
        if (!item.widget->isHidden()) item.widget->setGeometry(places[n++]);
}

}  // namespace varnelle
