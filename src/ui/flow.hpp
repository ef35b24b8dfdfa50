#pragma once

#include <QColor>
#include <vector>

#include "ui/placing_panel.hpp"

namespace varnelle {

// A panel that places its widgets left to right at their natural sizes and, where the
// width runs out, goes on in a new line below, so that no widget covers another or reaches
// past the edge in any window or at any text size. While everything fits on one line, the
// widgets added at the right sit at the right edge. Widgets of one line are centred on it;
// `even` makes them as high as the line and centres each line across (cards of a row).
class Flow : public PlacingPanel {
    Q_OBJECT

public:
    Flow(QWidget* parent, const QColor& background, int gap, int line_gap, bool even = false);

    // Appends w (made a child of this panel) at the left, or at the right.
    void add(QWidget* w, bool right = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void place() override;

private:
    struct Item {
        QWidget* widget;
        bool right;
    };
    // Where each shown widget goes at this width; the height all of them take.
    int arrange(int width, std::vector<QRect>* places) const;

    std::vector<Item> items_;
    int gap_;
    int line_gap_;
    bool even_;
};

}  // namespace varnelle
