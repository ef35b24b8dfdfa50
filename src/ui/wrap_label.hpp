#pragma once

#include <QLabel>
#include <optional>

#include "ui/text_block.hpp"

namespace varnelle {

// The kit's labels paint their text themselves, in a colour of their own (their ink): a
// palette per label would cost more to set up than the label itself, on screens of
// hundreds of labels. The text stays the label's, for tests and screen readers.
class InkLabel : public QLabel {
    Q_OBJECT

public:
    explicit InkLabel(QWidget* parent) : QLabel(parent) {}
    const QColor& ink() const { return ink_; }
    void set_ink(const QColor& ink);

private:
    QColor ink_;
};

// A label whose text re-wraps to its width: the wrap width is max(width - 8, 100),
// lines are left-justified at the label's left edge. Its background is its parent's.
class WrapLabel : public InkLabel {
    Q_OBJECT

public:
    WrapLabel(QWidget* parent, const QString& text, const QColor& fg, const QFont& font);

    static int wrap_for(int width) { return std::max(width - 8, 100); }
    int wrap_width() const { return wrap_for(width()); }
    // The widest line as drawn at the label's width (for checks that nothing is cut).
    int drawn_width() const { return block_.drawn_widest_at(wrap_width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock block_;
};

// A label wrapped at a fixed width, as wide as its longest line; lines centred or
// left-justified. Given less width than that, it wraps at the width it has.
class Paragraph : public InkLabel {
    Q_OBJECT

public:
    Paragraph(QWidget* parent, const QString& text, const QColor& fg, const QFont& font, int wrap,
              bool centred);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The widest line as drawn at the label's width (for checks that nothing is cut).
    int drawn_width() const { return block_.drawn_widest_at(wrap_at(width())); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int wrap_at(int width) const;

    TextBlock block_;
    int wrap_;
    bool centred_;
};

// A label that does not wrap. Its sizes follow from its text, font and margins alone, so
// they are worked out once per label and shared between labels: screens repeat the same
// captions (topic paths, headings) many times over, and a label measures its text three
// times for them.
class Caption : public InkLabel {
    Q_OBJECT

public:
    using InkLabel::InkLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws text (one line, or several) in the label's contents as its alignment places it.
    void draw_text(const QString& text);

private:
    struct Hints {
        QString text;
        QSize size;  // the size hint, and the least size as well
    };
    const Hints& hints() const;
    mutable std::optional<Hints> hints_;
};

// A one-line label that gives way: given less width than its text needs, it shows the
// text cut short with an ellipsis, and then carries the whole text as its tooltip and
// accessible name. Its text stays whole.
class Elided : public Caption {
    Q_OBJECT

public:
    using Caption::Caption;
    QSize minimumSizeHint() const override;
    bool elided() const { return width() < sizeHint().width(); }
    // Cuts only what stands between the first head and the last tail characters, keeping those
    // whole (a position, a count) as long as they alone fit.
    void keep_ends(int head, int tail);
    // What the label shows: its text, or the text cut short.
    QString shown_text() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    mutable int ellipsis_ = -1;  // the ellipsis' width in this label's font, once asked
    int head_ = 0;
    int tail_ = 0;
};

// A one-line label in a colour and font.
QLabel* label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font);
// The same label giving way where the width is short (Elided).
Elided* elided_label(QWidget* parent, const QString& text, const QColor& fg, const QFont& font);

// The colour a label draws its text in (a kit label's ink), and changing it.
QColor text_color(const QWidget* label);
void set_text_color(QWidget* label, const QColor& fg);

}  // namespace varnelle
