#pragma once

#include <QFont>

namespace varnelle {

enum class Weight { Normal, Bold, Italic };

// FONT at a point size.
QFont ui_font(int points, Weight weight = Weight::Normal);

// Where FONT is not installed (anywhere but Windows), text falls back to a
// sans-serif of similar metrics, so that wrapping matches between machines.
void install_font_fallback();

}  // namespace varnelle
