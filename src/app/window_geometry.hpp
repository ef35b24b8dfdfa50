#pragma once

namespace varnelle {

// Window size and minimum size in device pixels.
struct WindowGeometry {
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

// For a screen of the given size in device pixels and pixels per inch: 1150 x 800 at
// 96 ppi, scaled, capped at the screen less 40 x 80; the minimum is 80% of 900 x 600,
// scaled, and not capped.
WindowGeometry window_geometry(int screen_width, int screen_height, double ppi);

}  // namespace varnelle
