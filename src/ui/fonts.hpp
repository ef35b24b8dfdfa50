#pragma once

#include <QFont>

namespace varnelle {

enum class Weight { Normal, Bold, Italic };

// FONT at a point size, times the text scale.
QFont ui_font(int points, Weight weight = Weight::Normal);

// The one scale of every text the program draws (1 = normal size), and of the sizes that
// follow the text (a table's rows). Screens built after a change use it.
void set_text_scale(double scale);
// pixels times the text scale, rounded.
int scaled(int pixels);

// A comfortable width of a column of reading text: about 90 characters of the question's
// 13-point text, at the current text size.
int reading_width();

// Where FONT is not installed (anywhere but Windows), text falls back to a
// sans-serif of similar metrics, so that wrapping matches between machines.
void install_font_fallback();

}  // namespace varnelle
