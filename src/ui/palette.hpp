#pragma once

#include <QColor>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/stats.hpp"

namespace varnelle {

inline const QColor BG{0xF3, 0xF5, 0xF9};
inline const QColor CARD{0xFF, 0xFF, 0xFF};
inline const QColor NAVY{0x1B, 0x36, 0x5D};
inline const QColor ACCENT{0x0E, 0x7C, 0x86};
inline const QColor ACCENT_DK{0x0A, 0x5F, 0x67};
inline const QColor TEXT{0x1F, 0x29, 0x37};
inline const QColor MUTED{0x6B, 0x72, 0x80};
inline const QColor BORDER{0xD5, 0xDB, 0xE5};
inline const QColor SEL{0xDC, 0xEB, 0xFF};
inline const QColor SEL_BORDER{0x3B, 0x82, 0xF6};
inline const QColor GOOD{0xDD, 0xF5, 0xE3};
inline const QColor GOOD_FG{0x16, 0x65, 0x34};
inline const QColor BAD{0xFB, 0xE0, 0xE0};
inline const QColor BAD_FG{0x99, 0x1B, 0x1B};
inline const QColor WARN_FG{0x9A, 0x67, 0x00};

// The few colours that have no name of their own.
inline const QColor SECONDARY_BG{0xE3, 0xEA, 0xF3};
inline const QColor BAR_TRACK{0xE8, 0xEC, 0xF2};
inline const QColor PCT_MIDDLE{0xC8, 0x8A, 0x00};
inline const QColor WHITE{0xFF, 0xFF, 0xFF};

// The one family of every text the program draws itself.
inline constexpr const char* FONT = "Segoe UI";

// Status name -> text colour, in the order Weak, Developing, Strong, Not tested.
inline const std::array<std::pair<const char*, QColor>, 4> STATUS_COLORS{{
    {WEAK, BAD_FG},
    {DEVELOPING, WARN_FG},
    {STRONG, GOOD_FG},
    {NOT_TESTED, MUTED},
}};

QColor status_color(const std::string& status);

// Colour of a whole-number percentage (already rounded); absent -> MUTED.
QColor pct_color(std::optional<int> pct);

}  // namespace varnelle
