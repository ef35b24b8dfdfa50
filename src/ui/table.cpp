#include "ui/table.hpp"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "ui/fonts.hpp"

namespace varnelle {

namespace {

class RowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TABLE_ROW_HEIGHT};
    }
};

}  // namespace

Table::Table(QWidget* parent, int columns, int visible_rows) : QTreeWidget(parent), visible_rows_(visible_rows) {
    QTreeWidget* result = this;
    result->setColumnCount(columns);
    result->setRootIsDecorated(false);
    result->setUniformRowHeights(true);
    result->setItemsExpandable(false);
    result->setSelectionMode(QAbstractItemView::NoSelection);
    result->setFocusPolicy(Qt::NoFocus);
    result->setFont(ui_font(10));
    result->setItemDelegate(new RowHeight(result));
    result->header()->setFont(ui_font(10, Weight::Bold));
    result->header()->setSectionsMovable(false);
    result->header()->setStretchLastSection(false);
    result->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    result->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize Table::sizeHint() const {
    const int height = header()->sizeHint().height() + visible_rows_ * TABLE_ROW_HEIGHT + 2 * frameWidth();
    return {QTreeWidget::sizeHint().width(), height};
}

}  // namespace varnelle
