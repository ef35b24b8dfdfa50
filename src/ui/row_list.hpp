#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <vector>

namespace varnelle {

class RowList;

// One line of a RowList: texts in columns that line up with the other lines. A line that opens
// something is a button (Tab reaches it, Enter or Space or a click opens); one that does not takes
// neither the focus nor a click. Where the width runs short, the list's giving column is cut short
// first, then the columns after it; the whole line is then the tooltip. text() is the columns
// apart by tabs.
class ListRow : public QAbstractButton {
    Q_OBJECT

public:
    ListRow(RowList* list, QStringList columns, std::vector<QColor> colours, bool opens);

    const QStringList& columns() const { return columns_; }
    bool opens() const { return opens_; }
    // The column as drawn at the line's width, and where it starts.
    QString shown(int column) const;
    int column_x(int column) const;
    bool cut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width each column gets at the line's width.
    std::vector<int> widths_at(int width) const;
    // shown and column_x for the columns' widths at the line's width, worked out once by the caller.
    QString shown(int column, const std::vector<int>& widths) const;
    int column_x(int column, const std::vector<int>& widths) const;

    RowList* list_;
    QStringList columns_;
    std::vector<QColor> colours_;
    bool opens_;
};

// A box of lines (white, 1-pixel BORDER outline) as high as `lines` of them, in 10-point FONT;
// more lines scroll, with a scroll bar only then. The columns start where the widest entry of
// the column before ends; `giving` is the column that gives way first. A line reached with Tab
// is scrolled into sight.
class RowList : public QScrollArea {
    Q_OBJECT

public:
    RowList(QWidget* parent, int lines, int giving);

    // Adds a line; open, when set, is what pressing it does. accessible: what a screen reader says.
    ListRow* add(QStringList columns, std::vector<QColor> colours, const QString& accessible,
                 std::function<void()> open = {});
    const std::vector<ListRow*>& rows() const { return rows_; }

    // The widest entry of each column, the space between columns and inside a line.
    const std::vector<int>& widths() const { return widths_; }
    int gap() const;
    int giving() const { return giving_; }
    int line_height() const;

private:
    QWidget* inner_;
    std::vector<ListRow*> rows_;
    std::vector<int> widths_;
    int giving_;
};

}  // namespace varnelle
