#pragma once

#include <QColor>

#include "ui/panel.hpp"

namespace varnelle {

// A panel that places its widgets itself, at heights that follow its width: it places them
// again when it is resized and whenever one of them tells of a new size hint.
class PlacingPanel : public Panel {
    Q_OBJECT

public:
    PlacingPanel(QWidget* parent, const QColor& background, const QColor& outline = {}, int outline_width = 0);

    bool hasHeightForWidth() const override { return true; }

protected:
    // Sets every widget's geometry for the panel's width.
    virtual void place() = 0;
    // The widgets' hints changed: drops what was worked out from the old ones.
    virtual void hints_changed() {}
    // Tells the enclosing layout of the new hints and places the widgets again.
    void relayout();

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace varnelle
