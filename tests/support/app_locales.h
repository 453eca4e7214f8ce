#pragma once

#include <kit/core/l10n/localization.h>

#include <QMetaType>

namespace testsupport {

inline const kit::AppLocale kEnUs{QStringLiteral("en"), QStringLiteral("US")};
inline const kit::AppLocale kFaAf{QStringLiteral("fa"), QStringLiteral("AF")};
inline const kit::AppLocale kPsAf{QStringLiteral("ps"), QStringLiteral("AF")};

// The bundle's translation files, loaded for locale without touching the saved preferences.
void useBundleTranslations(const kit::AppLocale& locale);
// The translation files of folder, loaded for locale without touching the saved preferences.
void useTranslationsIn(const QString& folder, const kit::AppLocale& locale);
QString bundleTranslationsDir();

} // namespace testsupport

Q_DECLARE_METATYPE(kit::AppLocale)
