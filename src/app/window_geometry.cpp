#include "app/window_geometry.hpp"

#include <algorithm>

namespace varnelle {

WindowGeometry window_geometry(int screen_width, int screen_height, double ppi) {
    const double scale = ppi / 96.0;
    WindowGeometry g;
    g.width = std::min(static_cast<int>(1150 * scale), screen_width - 40);
    g.height = std::min(static_cast<int>(800 * scale), screen_height - 80);
    g.min_width = static_cast<int>(900 * scale * 0.8);
    g.min_height = static_cast<int>(600 * scale * 0.8);
    return g;
}

}  // namespace varnelle
