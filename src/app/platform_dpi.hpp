#pragma once

namespace varnelle {

// Declares the process system-DPI aware on Windows (before any window exists);
// does nothing elsewhere or where the system call is missing.
void declare_dpi_awareness();

}  // namespace varnelle
