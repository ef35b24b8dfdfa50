#pragma once

#include <QString>
#include <string>

namespace varnelle {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace varnelle
