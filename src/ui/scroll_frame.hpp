#pragma once

#include <QFrame>

class QScrollArea;
class QVBoxLayout;

namespace varnelle {

// A vertically scrolling container: canvas shows inner, which is always exactly as wide
// as the visible area, whatever its content asks for; its scroll bar shows only while the
// content is taller than the view, and a control inside that takes the focus is scrolled
// into sight. While the pointer is over the container the mouse wheel scrolls
// it, whichever widget inside receives the wheel event, in steps of a tenth of the
// visible height; turns of less than one notch do nothing.
class ScrollFrame : public QFrame {
    Q_OBJECT

public:
    explicit ScrollFrame(QWidget* parent);

    QScrollArea* canvas;
    QWidget* inner;

    // Appends a widget to the scrollable content (full width, top to bottom).
    void add(QWidget* w);
    // One wheel step in pixels.
    int step() const;
    // Scrolls by whole steps, positive toward the bottom.
    void scroll_steps(int steps);
    bool wheel_installed() const { return wheel_installed_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install_wheel();
    void remove_wheel();
    bool wheel_installed_ = false;
};

// From now on, for as long as context lives, a control inside content that takes the focus
// (reached with Tab) is scrolled into sight in area, with margin pixels above and below it.
void keep_focus_in_sight(QObject* context, QScrollArea* area, QWidget* content, int margin);

}  // namespace varnelle
