#pragma once

#include "support/app_locales.h"

#include <presentation/themes/app_theme.h>

#include <QGuiApplication>

namespace testsupport {

// What the app does for a language, for the screen suites: the bundle's texts, the reading
// direction and the theme of that language (its font).
inline void useScreenLanguage(const kit::AppLocale& locale) {
    useBundleTranslations(locale);
    QGuiApplication::setLayoutDirection(locale.languageCode == QStringLiteral("en") ? Qt::LeftToRight
                                                                                    : Qt::RightToLeft);
    orvane::applyTheme(orvane::getLightTheme(locale));
}

} // namespace testsupport
