#include "ui/grid_card.hpp"

#include <QGridLayout>
#include <QLabel>

#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

GridCard grid_card(QWidget* parent, const QString& heading, int columns) {
    Panel* result = card(parent, 20, 16);
    auto* table = new QWidget(result);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    QLabel* title = label(table, heading, NAVY, ui_font(13, Weight::Bold));
    title->setContentsMargins(0, 0, 0, 8);
    grid->addWidget(title, 0, 0, 1, columns, Qt::AlignLeft);
    place(card_column(result), table, {}, Qt::AlignLeft);
    return {result, table, grid};
}

}  // namespace varnelle
