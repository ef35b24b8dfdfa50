#pragma once

#include <QString>

class QGridLayout;
class QWidget;

namespace varnelle {

class Panel;

// A card (20 px left and right, 16 above and below) whose content is a grid at its top
// left, each column as wide as its widest entry, headed in row 0 by a title across all
// columns (13 pt bold NAVY, 8 px below). Callers fill the rows from 1 on.
struct GridCard {
    Panel* card;
    QWidget* table;  // the grid's own widget: parent of every cell
    QGridLayout* grid;
};

GridCard grid_card(QWidget* parent, const QString& heading, int columns);

}  // namespace varnelle
