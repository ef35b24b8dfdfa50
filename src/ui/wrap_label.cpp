#include "ui/wrap_label.hpp"

#include <QEvent>
#include <QHash>
#include <QPainter>

namespace varnelle {

namespace {

void colour_and_font(QLabel* label, const QColor& fg, const QFont& font) {
    set_text_color(label, fg);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
}

}  // namespace

WrapLabel::WrapLabel(QWidget* parent, const QString& text, const QColor& fg, const QFont& font)
    : QLabel(parent), block_(text, font) {
    colour_and_font(this, fg, font);
    setText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapLabel::heightForWidth(int width) const { return block_.height_at(wrap_for(width)); }

// Layouts size this label by heightForWidth; the hint only offers the unwrapped width.
QSize WrapLabel::sizeHint() const { return {block_.natural_width() + 8, block_.line_height()}; }

QSize WrapLabel::minimumSizeHint() const { return {0, block_.line_height()}; }

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    block_.draw(painter, rect(), wrap_width(), false);
}

Paragraph::Paragraph(QWidget* parent, const QString& text, const QColor& fg, const QFont& font, int wrap,
                     bool centred)
    : QLabel(parent), block_(text, font), wrap_(wrap), centred_(centred) {
    colour_and_font(this, fg, font);
    setText(text);
}

QSize Paragraph::sizeHint() const { return {block_.widest_at(wrap_), block_.height_at(wrap_)}; }

void Paragraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    block_.draw(painter, rect(), wrap_, centred_);
}

namespace {

struct CaptionKey {
    QFont font;
    QString text;
    QMargins margins;
    QSize least;
    Qt::Alignment align;
    bool operator==(const CaptionKey&) const = default;
};

size_t qHash(const CaptionKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.text, key.margins.left(), key.margins.top(), key.margins.right(),
                      key.margins.bottom(), key.least.width(), key.least.height(), key.align.toInt());
}

}  // namespace

const Caption::Hints& Caption::hints() const {
    if (hints_ && hints_->text == text() && hints_->least == minimumSize() && hints_->align == alignment())
        return *hints_;
    ensurePolished();  // the font is final from here on
    struct Sizes {
        QSize size;
        QSize minimum;
    };
    static QHash<CaptionKey, Sizes> known;
    constexpr qsizetype KEPT = 5000;
    const CaptionKey key{font(), text(), contentsMargins(), minimumSize(), alignment()};
    auto found = known.constFind(key);
    if (found == known.cend()) {
        if (known.size() >= KEPT) known.clear();
        found = known.insert(key, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
    }
    hints_ = Hints{key.text, key.least, key.align, found->size, found->minimum};
    return *hints_;
}

QSize Caption::sizeHint() const { return hints().size; }

QSize Caption::minimumSizeHint() const { return hints().minimum; }

void Caption::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::ContentsRectChange || type == QEvent::StyleChange)
        hints_.reset();
    QLabel::changeEvent(event);
}

QLabel* label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font) {
    auto* result = new Caption(parent);
    colour_and_font(result, fg, font);
    result->setText(text);
    return result;
}

QColor text_color(const QWidget* label) { return label->palette().color(QPalette::WindowText); }

// Only the text colour is set; everything else stays inherited from the parent. Palettes
// are shared between labels of one colour, which keeps setting them cheap.
void set_text_color(QWidget* label, const QColor& fg) {
    static QHash<QRgb, QPalette> by_colour;
    auto found = by_colour.find(fg.rgba());
    if (found == by_colour.end()) {
        QPalette palette;
        palette.setColor(QPalette::WindowText, fg);
        found = by_colour.insert(fg.rgba(), palette);
    }
    label->setPalette(*found);
}

}  // namespace varnelle
