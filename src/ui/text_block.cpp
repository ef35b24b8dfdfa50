#include "ui/text_block.hpp"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace varnelle {

namespace {

// Widths of the words met so far, per font: the same words recur across a screen's
// paragraphs and across rebuilds, and shaping a word costs far more than looking it up.
// A font's table is emptied when it grows past WORDS_KEPT entries.
constexpr qsizetype WORDS_KEPT = 20000;

QHash<QString, QHash<QString, double>>& widths_by_font() {
    static QHash<QString, QHash<QString, double>> fonts;
    return fonts;
}

class WordWidths {
public:
    explicit WordWidths(const QFont& font) : metrics_(font), known_(&widths_by_font()[font.key()]) {}
    const QFontMetricsF& metrics() const { return metrics_; }

    double operator()(const QString& word) {
        const auto found = known_->constFind(word);
        if (found != known_->cend()) return *found;
        if (known_->size() >= WORDS_KEPT) known_->clear();
        return *known_->insert(word, metrics_.horizontalAdvance(word));
    }

private:
    QFontMetricsF metrics_;
    QHash<QString, double>* known_;
};

}  // namespace

void TextBlock::forget_word_widths() { widths_by_font().clear(); }

TextBlock::TextBlock(const QString& text, const QFont& font) : text_(text), font_(font) {
    WordWidths width_of(font_);
    const QFontMetricsF& metrics = width_of.metrics();
    space_ = metrics.horizontalAdvance(QLatin1Char(' '));
    line_spacing_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    paragraphs_.emplace_back();
    int start = 0;
    const auto end_word = [&](int end) {
        if (end > start)
            paragraphs_.back().push_back({start, end - start, width_of(text_.mid(start, end - start))});
        start = end + 1;
    };
    for (int n = 0; n < text_.size(); ++n) {
        const QChar c = text_[n];
        if (c == QLatin1Char(' ')) {
            end_word(n);
        } else if (c == QLatin1Char('\n')) {
            end_word(n);
            paragraphs_.emplace_back();
        }
    }
    end_word(static_cast<int>(text_.size()));
}

void TextBlock::lay_out(int wrap) const {
    if (wrap == laid_wrap_) return;
    laid_wrap_ = wrap;
    lines_.clear();
    widest_ = 0;
    for (const auto& words : paragraphs_) {
        Line line;
        bool open = false;
        for (const Word& word : words) {
            // The gap before a word is measured from the text, so repeated spaces count.
            const int gap = open ? word.start - (line.start + line.length) : 0;
            const double wider = line.width + gap * space_ + word.width;
            if (open && wider > wrap) {
                lines_.push_back(line);
                open = false;
            }
            if (!open) {
                line = {word.start, word.length, word.width};
                open = true;
            } else {
                line.length = word.start + word.length - line.start;
                line.width = wider;
            }
        }
        lines_.push_back(open ? line : Line{});
    }
    for (const Line& line : lines_) widest_ = std::max(widest_, line.width);
}

int TextBlock::height_at(int wrap) const {
    lay_out(wrap);
    return static_cast<int>(std::ceil(lines_.size() * line_spacing_));
}

int TextBlock::widest_at(int wrap) const {
    lay_out(wrap);
    return static_cast<int>(std::ceil(widest_));
}

int TextBlock::natural_width() const {
    double widest = 0;
    for (const auto& words : paragraphs_) {
        if (words.empty()) continue;
        const int span = words.back().start + words.back().length - words.front().start;
        int letters = 0;
        double width = 0;
        for (const Word& word : words) {
            letters += word.length;
            width += word.width;
        }
        widest = std::max(widest, width + (span - letters) * space_);
    }
    return static_cast<int>(std::ceil(widest));
}

int TextBlock::line_height() const { return static_cast<int>(std::ceil(line_spacing_)); }

void TextBlock::draw(QPainter& painter, const QRect& area, int wrap, bool centred) const {
    lay_out(wrap);
    painter.setFont(font_);
    double y = area.top() + ascent_;
    for (const Line& line : lines_) {
        const double x = centred ? (area.width() - line.width) / 2 : 0;
        painter.drawText(QPointF(area.left() + x, y), text_.mid(line.start, line.length));
        y += line_spacing_;
    }
}

}  // namespace varnelle
