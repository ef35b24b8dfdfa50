#include "ui/placing_panel.hpp"

#include <QEvent>

namespace varnelle {

PlacingPanel::PlacingPanel(QWidget* parent, const QColor& background, const QColor& outline, int outline_width)
    : Panel(parent, background, outline, outline_width) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PlacingPanel::relayout() {
    hints_changed();
    updateGeometry();
    place();
}

bool PlacingPanel::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {  // a widget's size hint changed
        relayout();
        return true;
    }
    return Panel::event(event);
}

void PlacingPanel::resizeEvent(QResizeEvent*) { place(); }

}  // namespace varnelle
