#include "presentation/themes/app_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>

namespace orvane {

AppFontFiles addAppFontFiles(const QString& folder) {
    AppFontFiles files;
    const QDir dir(folder);
    for (const QString& file :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0)
            continue;
        ++files.registered;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            // Weights other than the regular one may register as families of their own
            // ("Vazirmatn Medium"); the family itself comes first.
            if (!files.families.contains(family))
                files.families.append(family);
        }
    }
    std::stable_sort(files.families.begin(), files.families.end(),
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
    return files;
}

void useAppFonts(const AppFontFiles& files) {
    QStringList families = files.families;
    families.append(QStringLiteral("Noto Sans Arabic"));
    // "Yekan" names no font on this machine; a substitution is how Qt resolves such a family.
    QFont::removeSubstitutions(QLatin1String(kAppFontFamily));
    QFont::insertSubstitutions(QLatin1String(kAppFontFamily), families);
}

int registerAppFonts(const QString& folder) {
    const AppFontFiles files = addAppFontFiles(folder);
    useAppFonts(files);
    return files.registered;
}

} // namespace orvane
