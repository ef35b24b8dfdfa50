#pragma once

#include <QColor>
#include <vector>

#include "ui/placing_panel.hpp"

namespace varnelle {

// Rows of a name and its figures (a weight, a bar, a score) in columns, each column as wide as
// its widest entry. The names give way first: they wrap within the room the figures leave
// them. Where that room is less than a readable name needs (a narrow window, large text), each
// name takes a line of its own, with its figures in the columns below it, going on in further
// lines where even they do not fit.
class MeterRows : public PlacingPanel {
    Q_OBJECT

public:
    // The figures' alignment in their columns, one per column.
    MeterRows(QWidget* parent, const QColor& background, std::vector<Qt::Alignment> columns, int least_name);

    // Appends a row (made children of this panel): a name that wraps, and one widget per column.
    void add_row(QWidget* name, std::vector<QWidget*> figures);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void place() override;

private:
    struct Row {
        QWidget* name;
        std::vector<QWidget*> figures;
    };
    std::vector<int> column_widths() const;
    // The names' width at this width, given the columns' widths; 0 when the names take lines of their own.
    int name_width_at(int width, const std::vector<int>& widths) const;
    // Places every widget for this width (when placing); the height taken.
    int arrange(int width, bool placing) const;

    std::vector<Qt::Alignment> columns_;
    int least_name_;
    std::vector<Row> rows_;
};

}  // namespace varnelle
