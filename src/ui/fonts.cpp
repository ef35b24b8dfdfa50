#include "ui/fonts.hpp"

#include <QFontMetrics>
#include <cmath>

#include "ui/palette.hpp"

namespace varnelle {

namespace {

double scale_ = 1.0;

}  // namespace

QFont ui_font(int points, Weight weight) {
    QFont font(FONT);
    font.setPointSizeF(points * scale_);
    font.setBold(weight == Weight::Bold);
    font.setItalic(weight == Weight::Italic);
    return font;
}

void set_text_scale(double scale) { scale_ = scale; }

int scaled(int pixels) { return static_cast<int>(std::lround(pixels * scale_)); }

int reading_width() { return 90 * QFontMetrics(ui_font(13)).averageCharWidth(); }

void install_font_fallback() {
    QFont::insertSubstitutions(FONT, {"Open Sans", "DejaVu Sans"});
}

}  // namespace varnelle
