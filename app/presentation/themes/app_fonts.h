#pragma once

#include <QString>

namespace orvane {

inline constexpr char kAppFontFamily[] = "Yekan";

// Registers the bundled Persian font files of folder (assets/fonts) and makes the family "Yekan"
// resolve to them, with Noto Sans Arabic from the system as the fallback. Gives the number of
// font files registered.
int registerAppFonts(const QString& folder);

} // namespace orvane
