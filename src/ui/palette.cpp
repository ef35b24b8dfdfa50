#include "ui/palette.hpp"

namespace varnelle {

QColor status_color(const std::string& status) {
    for (const auto& [name, colour] : STATUS_COLORS)
        if (status == name) return colour;
    return MUTED;
}

QColor pct_color(std::optional<int> pct) {
    if (!pct) return MUTED;
    if (*pct >= 80) return GOOD_FG;
    if (*pct >= 60) return PCT_MIDDLE;
    return BAD_FG;
}

}  // namespace varnelle
