#pragma once

#include "support/app_locales.h"

#include <presentation/themes/app_theme.h>

#include <QGuiApplication>
#include <QTest>

namespace testsupport {

// The bundle's texts, the reading direction and the theme of locale, as the app applies them.
inline void useScreenLanguage(const kit::AppLocale& locale) {
    useBundleTranslations(locale);
    QGuiApplication::setLayoutDirection(locale.languageCode == QStringLiteral("en") ? Qt::LeftToRight
                                                                                    : Qt::RightToLeft);
    orvane::applyTheme(orvane::getLightTheme(locale));
}

// The rows of a screenshot table: English and Dari, wide and 500 wide, named prefix + "_en",
// "_fa", "_narrow_en", "_narrow_fa"; the columns locale, width and name.
inline void addScreenshotRows(const QString& prefix, int wideWidth) {
    QTest::addColumn<kit::AppLocale>("locale");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    for (const bool narrow : {false, true}) {
        for (const kit::AppLocale& locale : {kEnUs, kFaAf}) {
            const QString tail =
                (narrow ? QStringLiteral("_narrow_") : QStringLiteral("_")) + locale.languageCode;
            QTest::newRow(qPrintable(prefix + tail)) << locale << (narrow ? 500 : wideWidth) << prefix + tail;
        }
    }
}

} // namespace testsupport
