#include "ui/row_list.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "ui/button.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/scroll_frame.hpp"
#include "ui/text_block.hpp"

namespace varnelle {

namespace {

constexpr int PAD_X = 8;
constexpr int PAD_Y = 3;
constexpr int OUTLINE = 1;

}  // namespace

ListRow::ListRow(RowList* list, QStringList columns, std::vector<QColor> colours, bool opens)
    : list_(list), columns_(std::move(columns)), colours_(std::move(colours)), opens_(opens) {
    for (QString& column : columns_) column = display_text(column);
    setText(columns_.join('\t'));
    setFont(list->font());
    setFocusPolicy(opens_ ? Qt::TabFocus : Qt::NoFocus);
    if (opens_) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);  // lit while the pointer is over it
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize ListRow::sizeHint() const {
    const auto& widths = list_->widths();
    const int columns = static_cast<int>(widths.size());
    const int wide = std::accumulate(widths.begin(), widths.end(), 0) + std::max(0, columns - 1) * list_->gap();
    return {wide + 2 * PAD_X, list_->line_height()};
}

QSize ListRow::minimumSizeHint() const { return {2 * PAD_X, list_->line_height()}; }

std::vector<int> ListRow::widths_at(int width) const {
    std::vector<int> widths = list_->widths();
    const int giving = list_->giving();
    int room = width - 2 * PAD_X - std::max(0, static_cast<int>(widths.size()) - 1) * list_->gap();
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        if (c != giving) room -= widths[static_cast<std::size_t>(c)];
    if (giving >= 0 && giving < static_cast<int>(widths.size())) {
        // The giving column keeps room for a letter and the ellipsis before the others give way.
        const int least = fontMetrics().horizontalAdvance(QStringLiteral("W\u2026"));
        const int wanted = widths[static_cast<std::size_t>(giving)];
        widths[static_cast<std::size_t>(giving)] = std::clamp(room, std::min(least, wanted), wanted);
        room -= widths[static_cast<std::size_t>(giving)];
    }
    // Still short: the columns after the giving one are cut, the last first.
    for (int c = static_cast<int>(widths.size()) - 1; c > giving && room < 0; --c) {
        const int taken = std::min(widths[static_cast<std::size_t>(c)], -room);
        widths[static_cast<std::size_t>(c)] -= taken;
        room += taken;
    }
    return widths;
}

int ListRow::column_x(int column) const { return column_x(column, widths_at(width())); }

int ListRow::column_x(int column, const std::vector<int>& widths) const {
    int x = PAD_X;
    for (int c = 0; c < column; ++c) x += widths[static_cast<std::size_t>(c)] + list_->gap();
    return x;
}

QString ListRow::shown(int column) const { return shown(column, widths_at(width())); }

QString ListRow::shown(int column, const std::vector<int>& widths) const {
    if (column >= columns_.size()) return {};
    const int room = column < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(column)] : 0;
    const QString& whole = columns_[column];
    if (fontMetrics().horizontalAdvance(whole) <= room) return whole;
    return room <= 0 ? QString() : fontMetrics().elidedText(whole, Qt::ElideRight, room);
}

bool ListRow::cut() const {
    const std::vector<int> widths = widths_at(width());
    for (int c = 0; c < columns_.size(); ++c)
        if (shown(c, widths) != columns_[c]) return true;
    return false;
}

bool ListRow::hitButton(const QPoint& pos) const { return opens_ && QAbstractButton::hitButton(pos); }

void ListRow::keyPressEvent(QKeyEvent* event) {
    if (opens_ && is_enter(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ListRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool lit = opens_ && (isDown() || underMouse());
    painter.fillRect(rect(), lit ? SEL : CARD);
    if (hasFocus()) paint_focus_ring(painter, rect(), NAVY);
    painter.setFont(font());
    const std::vector<int> widths = widths_at(width());
    for (int c = 0; c < columns_.size(); ++c) {
        const QString text = shown(c, widths);
        if (text.isEmpty()) continue;
        painter.setPen(c < static_cast<int>(colours_.size()) ? colours_[static_cast<std::size_t>(c)] : TEXT);
        const int x = column_x(c, widths);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

// A line cut short says itself whole in its tooltip, as written.
void ListRow::resizeEvent(QResizeEvent* event) {
    setToolTip(cut() ? Qt::convertFromPlainText(columns_.join("   ")) : QString());
    QAbstractButton::resizeEvent(event);
}

RowList::RowList(QWidget* parent, int lines, int giving) : QScrollArea(parent), giving_(giving) {
    setFont(ui_font(10));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(OUTLINE);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, CARD);
    palette.setColor(QPalette::WindowText, BORDER);  // the outline of a plain box frame
    setPalette(palette);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    inner_ = new QWidget;
    inner_->setAutoFillBackground(true);
    inner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // as wide as the view
    auto* col = new QVBoxLayout(inner_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch();
    setWidget(inner_);
    setFixedHeight(lines * line_height() + 2 * OUTLINE);
    keep_focus_in_sight(this, this, inner_, 0);
}

int RowList::gap() const { return fontMetrics().horizontalAdvance(QStringLiteral("   ")); }

int RowList::line_height() const { return fontMetrics().height() + 2 * PAD_Y; }

ListRow* RowList::add(QStringList columns, std::vector<QColor> colours, const QString& accessible,
                      std::function<void()> open) {
    auto* line = new ListRow(this, std::move(columns), std::move(colours), static_cast<bool>(open));
    line->setAccessibleName(accessible);
    if (open) connect(line, &QAbstractButton::clicked, line, [open = std::move(open)] { open(); });
    widths_.resize(std::max(widths_.size(), static_cast<std::size_t>(line->columns().size())), 0);
    for (int c = 0; c < line->columns().size(); ++c)
        widths_[static_cast<std::size_t>(c)] =
            std::max(widths_[static_cast<std::size_t>(c)], fontMetrics().horizontalAdvance(line->columns()[c]));
    auto* col = static_cast<QVBoxLayout*>(inner_->layout());
    col->insertWidget(col->count() - 1, line);
    rows_.push_back(line);
    for (ListRow* row : rows_) row->update();
    return line;
}

}  // namespace varnelle
