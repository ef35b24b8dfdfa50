#include "ui/wrap_label.hpp"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

#include "ui/text_line.hpp"

namespace varnelle {

namespace {

void colour_and_font(InkLabel* label, const QColor& fg, const QFont& font) {
    label->set_ink(fg);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
}

}  // namespace

void InkLabel::set_ink(const QColor& ink) {
    if (ink == ink_) return;
    ink_ = ink;
    update();
}

WrapLabel::WrapLabel(QWidget* parent, const QString& text, const QColor& fg, const QFont& font)
    : InkLabel(parent), block_(text, font) {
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
    painter.setPen(ink());
    block_.draw(painter, rect(), wrap_width(), false);
}

Paragraph::Paragraph(QWidget* parent, const QString& text, const QColor& fg, const QFont& font, int wrap,
                     bool centred)
    : InkLabel(parent), block_(text, font), wrap_(wrap), centred_(centred) {
    colour_and_font(this, fg, font);
    setText(text);
}

// A few pixels beside the lines: a line's letters as drawn may be a little wider than their sum.
constexpr int SLACK = 4;

QSize Paragraph::sizeHint() const { return {block_.widest_at(wrap_) + SLACK, block_.height_at(wrap_)}; }

QSize Paragraph::minimumSizeHint() const { return {0, block_.line_height()}; }

int Paragraph::wrap_at(int width) const { return std::min(wrap_, std::max(width - SLACK, 1)); }

int Paragraph::heightForWidth(int width) const { return block_.height_at(wrap_at(width)); }

void Paragraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(ink());
    block_.draw(painter, rect(), wrap_at(width()), centred_);
}

namespace {

struct CaptionKey {
    QFont font;
    QString text;
    QMargins margins;
    bool operator==(const CaptionKey&) const = default;
};

size_t qHash(const CaptionKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.text, key.margins.left(), key.margins.top(), key.margins.right(),
                      key.margins.bottom());
}

// The size of text drawn line by line as draw_text draws it, in the label's margins.
QSize text_size(const QString& text, const QFont& font, const QMargins& margins) {
    const QStringList lines = display_text(text).split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, line_width(line, font));
    const QFontMetricsF metrics(font);
    const double height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
    return QSize(static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height))).grownBy(margins);
}

}  // namespace

const Caption::Hints& Caption::hints() const {
    if (hints_ && hints_->text == text()) return *hints_;
    ensurePolished();  // the font is final from here on
    static QHash<CaptionKey, QSize> known;
    constexpr qsizetype KEPT = 5000;
    const CaptionKey key{font(), text(), contentsMargins()};
    auto found = known.constFind(key);
    if (found == known.cend()) {
        if (known.size() >= KEPT) known.clear();
        found = known.insert(key, text_size(key.text, key.font, key.margins));
    }
    hints_ = Hints{key.text, *found};
    return *hints_;
}

QSize Caption::sizeHint() const { return hints().size; }

QSize Caption::minimumSizeHint() const { return hints().size; }

void Caption::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::ContentsRectChange || type == QEvent::StyleChange)
        hints_.reset();
    QLabel::changeEvent(event);
}

void Caption::paintEvent(QPaintEvent*) { draw_text(text()); }

void Caption::draw_text(const QString& shown) {
    QPainter painter(this);
    painter.setPen(ink());
    const QRect area = contentsRect();
    const QStringList lines = display_text(shown).split(QLatin1Char('\n'));
    const QFontMetricsF metrics(font());
    const double height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
    const Qt::Alignment align = alignment();
    double y = area.top();
    if (align & Qt::AlignVCenter) y += (area.height() - height) / 2;
    if (align & Qt::AlignBottom) y = area.bottom() + 1 - height;
    for (const QString& line : lines) {
        const double width = line_width(line, font());
        double x = area.left();
        if (align & Qt::AlignHCenter) x += (area.width() - width) / 2;
        if (align & Qt::AlignRight) x = area.right() + 1 - width;
        draw_line(painter, QPointF(std::round(x), std::round(y)), line, font());
        y += metrics.lineSpacing();
    }
}

QSize Elided::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    if (ellipsis_ < 0) ellipsis_ = fontMetrics().horizontalAdvance(QChar(0x2026));
    return {margins.left() + ellipsis_ + margins.right(), Caption::minimumSizeHint().height()};
}

void Elided::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) ellipsis_ = -1;
    Caption::changeEvent(event);
}

void Elided::keep_ends(int head, int tail) {
    head_ = head;
    tail_ = tail;
    update();
}

QString Elided::shown_text() const {
    const QString whole = display_text(text());
    const QFontMetricsF metrics(font());
    const double room = contentsRect().width();
    if (head_ + tail_ > 0 && head_ + tail_ < whole.size()) {
        const QString head = whole.left(head_);
        const QString tail = whole.right(tail_);
        const double kept = metrics.horizontalAdvance(head) + metrics.horizontalAdvance(tail);
        if (kept + metrics.horizontalAdvance(QChar(0x2026)) <= room)
            return head + metrics.elidedText(whole.mid(head_, whole.size() - head_ - tail_), Qt::ElideRight, room - kept) +
                   tail;
    }
    return metrics.elidedText(whole, Qt::ElideRight, room);
}

void Elided::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        Caption::paintEvent(event);
        return;
    }
    draw_text(shown_text());
}

// Only a label cut short needs its text said elsewhere; a whole one shows it. The tooltip is
// the text as written, never read as markup.
void Elided::resizeEvent(QResizeEvent* event) {
    const QString whole = elided() ? text() : QString();
    if (accessibleName() != whole) {
        setToolTip(whole.isEmpty() ? QString() : Qt::convertFromPlainText(display_text(whole)));
        setAccessibleName(whole);
    }
    Caption::resizeEvent(event);
}

namespace {

template <typename Label>
Label* made_label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font) {
    auto* result = new Label(parent);
    colour_and_font(result, fg, font);
    result->setText(text);
    return result;
}

}  // namespace

QLabel* label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font) {
    return made_label<Caption>(parent, text, fg, font);
}

Elided* elided_label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font) {
    return made_label<Elided>(parent, text, fg, font);
}

QColor text_color(const QWidget* label) {
    if (const auto* inked = qobject_cast<const InkLabel*>(label)) return inked->ink();
    return label->palette().color(QPalette::WindowText);
}

// A kit label changes its ink; another widget gets only its text colour set, everything
// else staying inherited from the parent, with palettes shared between widgets of one colour.
void set_text_color(QWidget* label, const QColor& fg) {
    if (auto* inked = qobject_cast<InkLabel*>(label)) {
        inked->set_ink(fg);
        return;
    }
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
