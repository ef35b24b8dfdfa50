#include "ui/score_trend.hpp"

#include <QEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "core/stats.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"

namespace varnelle {

namespace {

// The frame of the plot, from the labels' font: the legend above it, the point labels below,
// the percentage labels to its left. The plot is high enough for the labels at 50% and 70%
// to stand apart.
constexpr double RIGHT_SPACE = 14;
constexpr double MARK = 4.5;  // half the size of a mark
constexpr double LEGEND_GAP = 14;
constexpr double PLOT_LINES = 6;  // the plot's height in label lines
const QString HOLLOW_LEGEND = QStringLiteral("Not all answered");

// A one-pixel line drawn through a pixel's middle fills that row or column whole, wherever the
// font's fractional heights have put the plot.
double crisp(double at) { return std::floor(at) + 0.5; }

double label_line(const QFont& font) { return QFontMetricsF(font).height(); }
double legend_row(const QFont& font) { return label_line(font) + 6; }
double gutter(const QFont& font) { return QFontMetricsF(font).horizontalAdvance("100%") + 12; }

// A hollow mark is its outline, in its colour, around the card's white.
void draw_mark(QPainter& painter, TrendShape shape, const QColor& colour, QPointF at, double half, bool hollow = false) {
    const bool line = shape == TrendShape::Cross || hollow;
    painter.setPen(QPen(line ? colour : CARD, line ? 2 : 1));
    painter.setBrush(hollow ? CARD : colour);
    switch (shape) {
        case TrendShape::Circle: painter.drawEllipse(at, half, half); break;
        case TrendShape::Square: painter.drawRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half)); break;
        case TrendShape::Triangle:
            painter.drawPolygon(QPolygonF{{at.x(), at.y() - half - 1}, {at.x() + half + 1, at.y() + half},
                                          {at.x() - half - 1, at.y() + half}});
            break;
        case TrendShape::Diamond:
            painter.drawPolygon(QPolygonF{{at.x(), at.y() - half - 1}, {at.x() + half + 1, at.y()},
                                          {at.x(), at.y() + half + 1}, {at.x() - half - 1, at.y()}});
            break;
        case TrendShape::Cross:
            painter.drawLine(at + QPointF(-half, -half), at + QPointF(half, half));
            painter.drawLine(at + QPointF(-half, half), at + QPointF(half, -half));
            break;
    }
}

}  // namespace

ScoreTrend::ScoreTrend(QWidget* parent, std::vector<TrendStyle> styles, std::vector<TrendPoint> points,
                       QString first_label, QString last_label)
    : QWidget(parent),
      styles_(std::move(styles)),
      points_(std::move(points)),
      first_label_(std::move(first_label)),
      last_label_(std::move(last_label)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFont(ui_font(8));
    setFixedHeight(natural_height());
}

std::optional<std::size_t> ScoreTrend::point_near(QPointF pos) const {
    for (std::size_t n = 0; n < points_.size(); ++n)
        if (QLineF(point_at(n), pos).length() <= MARK + 3) return n;
    return std::nullopt;
}

bool ScoreTrend::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto n = point_near(help->pos());
    if (n && !points_[*n].note.isEmpty()) {
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(points_[*n].note), this);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void ScoreTrend::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) setFixedHeight(natural_height());
    QWidget::changeEvent(event);
}

int ScoreTrend::natural_height() const {
    const double line = label_line(font());
    return static_cast<int>(std::ceil(legend_row(font()) + MARK + 4 + PLOT_LINES * line + legend_row(font()) + 2));
}

QSize ScoreTrend::sizeHint() const { return {480, natural_height()}; }

QSize ScoreTrend::minimumSizeHint() const { return {static_cast<int>(gutter(font()) + RIGHT_SPACE) + 60, natural_height()}; }

QRectF ScoreTrend::plot() const {
    return QRectF(QPointF(gutter(font()), legend_row(font()) + MARK + 4),
                  QPointF(width() - RIGHT_SPACE, height() - legend_row(font()) - 2));
}

double ScoreTrend::y_of(double pct) const { return y_of(pct, plot()); }

double ScoreTrend::y_of(double pct, const QRectF& area) const { return area.bottom() - area.height() * pct / 100.0; }

QPointF ScoreTrend::point_at(std::size_t n) const { return point_at(n, plot()); }

QPointF ScoreTrend::point_at(std::size_t n, const QRectF& area) const {
    const double slot = area.width() / static_cast<double>(std::max<std::size_t>(points_.size(), 1));
    return {area.left() + slot * (static_cast<double>(n) + 0.5), y_of(points_[n].pct, area)};
}

QRectF ScoreTrend::label_box(const QString& text, std::size_t n) const {
    const QRectF area = plot();
    const QFontMetricsF metrics(font());
    const double wide = metrics.horizontalAdvance(text);
    const double x = std::clamp(point_at(n, area).x() - wide / 2, 2.0, std::max(2.0, width() - 2 - wide));
    return QRectF(x, area.bottom() + 4, wide, metrics.height());
}

QRectF ScoreTrend::first_label_box() const { return label_box(first_label_, 0); }

QRectF ScoreTrend::last_label_box() const { return label_box(last_label_, points_.size() - 1); }

void ScoreTrend::paintEvent(QPaintEvent*) {
    paint_panel(this, CARD, BORDER, 1);
    QPainter painter(this);
    const QRectF area = plot();
    const QFontMetricsF metrics(font());

    // The percentage axis: faint lines at 50 and 100, the axis lines, their labels.
    painter.setPen(QPen(BAR_TRACK, 1));
    for (const double pct : {50.0, 100.0})
        painter.drawLine(QPointF(area.left(), crisp(y_of(pct, area))), QPointF(area.right(), crisp(y_of(pct, area))));
    painter.setPen(QPen(BORDER, 1));
    painter.drawLine(QPointF(crisp(area.left()), area.top()), QPointF(crisp(area.left()), crisp(area.bottom())));
    painter.drawLine(QPointF(area.left(), crisp(area.bottom())), QPointF(area.right(), crisp(area.bottom())));
    const auto axis_label = [&](double pct, const QColor& colour) {
        painter.setPen(colour);
        const QRectF box(0, y_of(pct, area) - metrics.height() / 2, gutter(font()) - 6, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(static_cast<int>(pct)) + "%");
    };
    // A label that would touch the target's is left out (a low chart).
    const auto clear_of_target = [&](double pct) {
        return std::abs(y_of(pct, area) - y_of(PASS_PCT, area)) >= metrics.height() + 1;
    };
    axis_label(0, MUTED);
    if (clear_of_target(50)) axis_label(50, MUTED);
    if (clear_of_target(100)) axis_label(100, MUTED);
    axis_label(PASS_PCT, NAVY);

    // The pass target, as the bar draws its marker.
    QPen marker(NAVY, 1);
    marker.setDashPattern({2, 2});
    marker.setCapStyle(Qt::FlatCap);
    painter.setPen(marker);
    const double target = crisp(y_of(PASS_PCT, area));
    painter.drawLine(QPointF(area.left(), target), QPointF(area.right(), target));

    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    for (std::size_t n = 0; n < points_.size(); ++n) {
        if (!points_[n].joined) continue;
        if (line.elementCount() == 0)
            line.moveTo(point_at(n, area));
        else
            line.lineTo(point_at(n, area));
    }
    painter.setPen(QPen(ACCENT, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    for (std::size_t n = 0; n < points_.size(); ++n) {
        const TrendStyle& style = styles_[points_[n].style];
        draw_mark(painter, style.shape, style.colour, point_at(n, area), MARK, points_[n].hollow);
    }

    // The legend: the styles in use, then hollow marks when there are any, as far as they fit.
    std::vector<bool> used(styles_.size(), false);
    bool any_hollow = false;
    for (const TrendPoint& point : points_) {
        used[point.style] = true;
        any_hollow = any_hollow || point.hollow;
    }
    std::vector<TrendStyle> legend;
    for (std::size_t s = 0; s < styles_.size(); ++s)
        if (used[s]) legend.push_back(styles_[s]);
    if (any_hollow) legend.push_back({TrendShape::Circle, MUTED, HOLLOW_LEGEND});
    double x = area.left();
    const double middle = legend_row(font()) / 2 + 2;
    for (const TrendStyle& style : legend) {
        const double wide = 2 * MARK + 4 + metrics.horizontalAdvance(style.name);
        if (x + wide > area.right()) break;
        draw_mark(painter, style.shape, style.colour, QPointF(x + MARK, middle), MARK - 0.5, style.name == HOLLOW_LEGEND);
        painter.setPen(TEXT);
        painter.drawText(QRectF(x + 2 * MARK + 4, middle - metrics.height() / 2, wide, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, style.name);
        x += wide + LEGEND_GAP;
    }

    // The first and the last point's labels, under the axis, each centred under its point
    // as far as the chart's edges allow; the first is left out where the two would meet.
    painter.setPen(MUTED);
    if (points_.empty()) return;
    const QRectF last = last_label_box();
    const QRectF first = first_label_box();
    painter.drawText(last, Qt::AlignLeft | Qt::AlignTop, last_label_);
    if (points_.size() > 1 && first.right() + LEGEND_GAP <= last.left())
        painter.drawText(first, Qt::AlignLeft | Qt::AlignTop, first_label_);
}

}  // namespace varnelle
