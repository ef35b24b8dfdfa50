#pragma once

#include <QMargins>
#include <vector>

#include "ui/layout.hpp"
#include "ui/placing_panel.hpp"

namespace varnelle {

// A panel that places its widgets top to bottom, each full width or at its natural width
// at the left, with space above and below: the geometry a column layout gives, computed
// straight from the widgets' size hints and heightForWidth. Long screens hold hundreds
// of these (the review cards), and a layout per card costs more than the card itself.
class Stack : public PlacingPanel {
    Q_OBJECT

public:
    Stack(QWidget* parent, const QColor& background, const QColor& outline, int outline_width, QMargins margins);

    // Appends w (made a child of this panel); natural: at its size hint's width at the left.
    void add(QWidget* w, Pad pad = {}, bool natural = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void place() override;
    void hints_changed() override { hfw_width_ = -1; }

private:
    struct Item {
        QWidget* widget;
        Pad pad;
        bool natural;
    };
    int item_height(const Item& item, int width) const;

    QMargins margins_;
    std::vector<Item> items_;
    mutable int hfw_width_ = -1;  // the last width asked of heightForWidth, and its answer
    mutable int hfw_ = 0;
};

// A card (white, 1-pixel BORDER outline, the given inner space) that is a Stack.
Stack* stack_card(QWidget* parent, int padx, int pady);

}  // namespace varnelle
