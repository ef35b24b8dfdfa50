#include "ui/fonts.hpp"

#include "ui/palette.hpp"

namespace varnelle {

QFont ui_font(int points, Weight weight) {
    QFont font(FONT);
    font.setPointSize(points);
    font.setBold(weight == Weight::Bold);
    font.setItalic(weight == Weight::Italic);
    return font;
}

void install_font_fallback() {
    QFont::insertSubstitutions(FONT, {"Open Sans", "DejaVu Sans"});
}

}  // namespace varnelle
