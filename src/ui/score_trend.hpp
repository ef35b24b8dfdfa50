#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace varnelle {

// How one kind of point is drawn and named in the legend.
enum class TrendShape { Circle, Square, Triangle, Diamond, Cross };
struct TrendStyle {
    TrendShape shape;
    QColor colour;
    QString name;
};

// One percentage of the series; style indexes the chart's styles; joined points are
// connected by a line, in order; a hollow point is drawn as the outline of its mark. The note
// is its tooltip.
struct TrendPoint {
    int pct = 0;
    std::size_t style = 0;
    bool joined = false;
    bool hollow = false;
    QString note;
};

// A chart of percentages in order, oldest at the left: one mark per point, a line through
// the joined ones, the pass target as a dashed line drawn like the bar's marker, the
// percentage axis labelled at 0, 50 and 100 (and the target), the first and last point
// labelled below them, and a legend of the styles in use (and of hollow marks, when there are
// any). A point's note is its tooltip. Its sizes follow its font (the text size). It paints
// itself and has no children.
class ScoreTrend : public QWidget {
    Q_OBJECT

public:
    ScoreTrend(QWidget* parent, std::vector<TrendStyle> styles, std::vector<TrendPoint> points, QString first_label,
               QString last_label);

    const std::vector<TrendPoint>& points() const { return points_; }
    const QString& first_label() const { return first_label_; }
    const QString& last_label() const { return last_label_; }
    // Where point n is drawn, and the height of a percentage, in this widget's pixels.
    QPointF point_at(std::size_t n) const;
    double y_of(double pct) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Its height: the legend, a plot six label lines high, the point labels.
    int natural_height() const;
    // Where the first and the last point's labels are drawn.
    QRectF first_label_box() const;
    QRectF last_label_box() const;
    // The point drawn at pos (within its mark), or nothing.
    std::optional<std::size_t> point_near(QPointF pos) const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF plot() const;
    // point_at and y_of within the plot, worked out once by the caller.
    QPointF point_at(std::size_t n, const QRectF& area) const;
    double y_of(double pct, const QRectF& area) const;
    QRectF label_box(const QString& text, std::size_t n) const;

    std::vector<TrendStyle> styles_;
    std::vector<TrendPoint> points_;
    QString first_label_;
    QString last_label_;
};

}  // namespace varnelle
