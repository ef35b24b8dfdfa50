#include "ui/meter_rows.hpp"

#include <algorithm>

#include "ui/layout.hpp"
#include <numeric>

namespace varnelle {

namespace {

// x of a widget of this width in a column at left, as wide as column.
int aligned(Qt::Alignment align, int left, int column, int width) {
    if (align & Qt::AlignHCenter) return left + (column - width) / 2;
    if (align & Qt::AlignRight) return left + column - width;
    return left;
}

}  // namespace

MeterRows::MeterRows(QWidget* parent, const QColor& background, std::vector<Qt::Alignment> columns, int least_name)
    : PlacingPanel(parent, background), columns_(std::move(columns)), least_name_(least_name) {}

void MeterRows::add_row(QWidget* name, std::vector<QWidget*> figures) {
    name->setParent(this);
    for (QWidget* f : figures) f->setParent(this);
    rows_.push_back({name, std::move(figures)});
    updateGeometry();
}

std::vector<int> MeterRows::column_widths() const {
    std::vector<int> widths(columns_.size(), 0);
    for (const Row& row : rows_)
        for (std::size_t c = 0; c < row.figures.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], natural_size(row.figures[c]).width());
    return widths;
}

int MeterRows::name_width_at(int width, const std::vector<int>& widths) const {
    const int figures = std::accumulate(widths.begin(), widths.end(), 0);
    int names = 0;
    for (const Row& row : rows_) names = std::max(names, natural_size(row.name).width());
    const int room = width - figures;
    return room >= std::min(least_name_, names) ? std::min(names, room) : 0;
}

int MeterRows::arrange(int width, bool placing) const {
    const std::vector<int> widths = column_widths();
    const int name_width = name_width_at(width, widths);
    int y = 0;
    for (const Row& row : rows_) {
        if (name_width > 0) {  // the name, then its figures, on one line
            const int name_height = height_at(row.name, name_width);
            int line = name_height;
            for (QWidget* f : row.figures) line = std::max(line, natural_size(f).height());
            if (placing) row.name->setGeometry(0, y + (line - name_height) / 2, name_width, name_height);
            int x = name_width;
            for (std::size_t c = 0; c < row.figures.size(); ++c) {
                const QSize s = natural_size(row.figures[c]);
                if (placing) row.figures[c]->setGeometry(aligned(columns_[c], x, widths[c], s.width()), y + (line - s.height()) / 2,
                                                       s.width(), s.height());
                x += widths[c];
            }
            y += line;
            continue;
        }
        // The name across the whole width, its figures below it in as many lines as they need.
        const int name_height = height_at(row.name, width);
        if (placing) row.name->setGeometry(0, y, width, name_height);
        y += name_height;
        std::size_t c = 0;
        while (c < row.figures.size()) {
            int x = 0;
            int line = 0;
            const std::size_t start = c;
            for (; c < row.figures.size(); ++c) {
                const int w = std::min(widths[c], width);
                if (c > start && x + w > width) break;
                line = std::max(line, natural_size(row.figures[c]).height());
                x += w;
            }
            x = 0;
            for (std::size_t k = start; k < c; ++k) {
                const int w = std::min(widths[k], width);
                const QSize s = natural_size(row.figures[k]).boundedTo(QSize(w, QWIDGETSIZE_MAX));
                if (placing) row.figures[k]->setGeometry(aligned(columns_[k], x, w, s.width()), y + (line - s.height()) / 2,
                                                       s.width(), s.height());
                x += w;
            }
            y += line;
        }
    }
    return y;
}

QSize MeterRows::sizeHint() const {
    const std::vector<int> widths = column_widths();
    int names = 0;
    for (const Row& row : rows_) names = std::max(names, natural_size(row.name).width());
    const int width = names + std::accumulate(widths.begin(), widths.end(), 0);
    return {width, arrange(width, false)};
}

QSize MeterRows::minimumSizeHint() const {
    int widest = 0;
    for (const int w : column_widths()) widest = std::max(widest, w);
    return {std::min(widest, least_name_), 0};
}

int MeterRows::heightForWidth(int width) const { return arrange(width, false); }

void MeterRows::place() { arrange(width(), true); }

}  // namespace varnelle
