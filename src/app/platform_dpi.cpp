#include "app/platform_dpi.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace varnelle {

void declare_dpi_awareness() {
#ifdef _WIN32
    using SetAwareness = HRESULT(WINAPI*)(int);
    HMODULE shcore = LoadLibraryW(L"shcore");
    if (!shcore) return;
    // Through void*: GetProcAddress's generic function type does not match the real one.
    auto set_awareness =
        reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    if (set_awareness) set_awareness(1);  // system DPI aware; the result is not needed
#endif
}

}  // namespace varnelle
