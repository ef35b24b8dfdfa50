#pragma once

#include <QColor>
#include <QWidget>

class QVBoxLayout;

namespace varnelle {

// A plain panel that paints its own background and, optionally, a flat outline
// drawn inside its rectangle.
class Panel : public QWidget {
    Q_OBJECT

public:
    Panel(QWidget* parent, const QColor& background, const QColor& outline = {}, int outline_width = 0);

    const QColor& background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QColor outline_;
    int outline_width_;
};

// Paints background and outline as a Panel does; shared with the other self-painted widgets.
void paint_panel(QWidget* widget, const QColor& background, const QColor& outline, int outline_width);

// A white panel with a 1-pixel BORDER outline and the given inner space; its content
// goes into card_column(card), top to bottom.
Panel* card(QWidget* parent, int padx, int pady);
QVBoxLayout* card_column(Panel* card);

}  // namespace varnelle
