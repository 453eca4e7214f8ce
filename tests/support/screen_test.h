#pragma once

// The common ground of the offscreen screen suites (they link the app): the app's fonts, a language
// with its direction and theme, and screenshots under the build's screenshots/ folder.
#include "support/app_locales.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <QGuiApplication>
#include <QObject>

namespace testsupport {

class ScreenTestBase : public QObject {
protected:
    // The bundle's fonts, registered for the app's families; how many were registered.
    static int useAppFonts() {
        return orvane::registerAppFonts(bundleDir() + QStringLiteral("/data/assets/assets/fonts"));
    }
    // The bundle's texts of locale, its reading direction and its theme, as a language switch gives.
    static void useLanguage(const kit::AppLocale& locale) {
        useBundleTranslations(locale);
        QGuiApplication::setLayoutDirection(locale.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        orvane::applyTheme(orvane::getLightTheme(locale));
    }
    static void shot(QWidget* widget, const QString& name) { saveScreenshot(widget, name); }
};

} // namespace testsupport
