#include "presentation/themes/app_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>

namespace orvane {

int registerAppFonts(const QString& folder) {
    QStringList families;
    int registered = 0;
    const QDir dir(folder);
    for (const QString& file :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0)
            continue;
        ++registered;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            // Weights other than the regular one may register as families of their own
            // ("Vazirmatn Medium"); the family itself comes first.
            if (!families.contains(family))
                families.append(family);
        }
    }
    std::stable_sort(families.begin(), families.end(),
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
    families.append(QStringLiteral("Noto Sans Arabic"));
    // "Yekan" names no font on this machine; a substitution is how Qt resolves such a family.
    QFont::removeSubstitutions(QLatin1String(kAppFontFamily));
    QFont::insertSubstitutions(QLatin1String(kAppFontFamily), families);
    return registered;
}

} // namespace orvane
