// How every screen begins.
#include "app/app.hpp"

namespace varnelle {

QWidget* App::begin_screen(void (App::*shown)(), bool nav) {
    clear();
    screen_ = shown;
    if (nav) std_nav();
    return new_screen();
}

}  // namespace varnelle
