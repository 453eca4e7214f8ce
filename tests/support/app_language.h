#pragma once

#include "support/app_locales.h"

#include <presentation/themes/app_theme.h>

#include <QGuiApplication>

namespace testsupport {

// The bundle's texts, the reading direction and the theme of locale, as the app sets them.
inline void useAppLanguage(const kit::AppLocale& locale) {
    useBundleTranslations(locale);
    QGuiApplication::setLayoutDirection(locale.languageCode == QStringLiteral("en") ? Qt::LeftToRight
                                                                                    : Qt::RightToLeft);
    orvane::applyTheme(orvane::getLightTheme(locale));
}

} // namespace testsupport
