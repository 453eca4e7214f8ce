#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

inline constexpr char kAppFontFamily[] = "Yekan";

// The bundled font files added to the font database: their families, the family itself first.
struct AppFontFiles {
    int registered = 0;
    QStringList families;
};

// Adds the bundled Persian font files of folder (assets/fonts) to the font database. Safe on any
// thread: the start runs it on a pool thread, since its first call sets up fontconfig.
AppFontFiles addAppFontFiles(const QString& folder);

// Makes the family "Yekan" resolve to the added families, with Noto Sans Arabic from the system as
// the fallback. GUI thread, before any text in "Yekan" is laid out.
void useAppFonts(const AppFontFiles& files);

// Both of the above at once. Gives the number of font files registered.
int registerAppFonts(const QString& folder);

} // namespace orvane
