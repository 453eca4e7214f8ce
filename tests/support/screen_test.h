#pragma once

// The common ground of the offscreen screen suites (they link the app): the app's fonts, a language
// with its direction and theme, and screenshots under the build's screenshots/ folder.
#include "support/app_locales.h"
#include "support/screenshot_rows.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <QGuiApplication>
#include <QObject>
#include <QTest>

namespace testsupport {

// The bundle's fonts, registered for the app's families; how many were registered.
inline int useAppFonts() {
    return orvane::registerAppFonts(bundleDir() + QStringLiteral("/data/assets/assets/fonts"));
}

// The bundle's texts of locale, its reading direction and its theme, as a language switch gives.
inline void useLanguage(const kit::AppLocale& locale) {
    useBundleTranslations(locale);
    QGuiApplication::setLayoutDirection(locale.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    orvane::applyTheme(orvane::getLightTheme(locale));
}

class ScreenTestBase : public QObject {
protected:
    static int useAppFonts() { return testsupport::useAppFonts(); }
    static void useLanguage(const kit::AppLocale& locale) { testsupport::useLanguage(locale); }
    // The start of a suite against a stand-in (anything with start(QString*)): the stand-in running
    // and the app's fonts. A stand-in that does not start fails the calling test with its reason.
    template <typename Service> static void startWithFonts(Service& service) {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        useAppFonts();
    }
    static void shot(QWidget* widget, const QString& name) { saveScreenshot(widget, name); }
    // The rows of a screenshot table: English and Dari, wide and 500 wide, named prefix + "_en",
    // "_fa", "_narrow_en", "_narrow_fa"; the columns locale, width and name.
    static void addScreenshotRows(const QString& prefix, int wideWidth) {
        addNamedShotRows(prefix, wideWidth);
    }
};

} // namespace testsupport
