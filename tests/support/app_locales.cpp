/*
 * Points the kit localization singleton at a translation folder for one of three supported
 * locales, with fa-AF as the fallback.
 */
#include "support/app_locales.h"

#include "support/test_env.h"

namespace testsupport {

QString bundleTranslationsDir() {
    return bundleDir() + QStringLiteral("/data/assets/assets/localization");
}

void useTranslationsIn(const QString& folder, const kit::AppLocale& locale) {
    kit::LocalizationConfig config;
    config.supportedLocales = {kEnUs, kFaAf, kPsAf};
    config.startLocale = locale;
    config.fallbackLocale = kFaAf;
    config.path = folder;
    // Off, so tests can switch locales without writing the saved preference.
    config.saveLocale = false;
    kit::Localization::instance().init(config);
}

void useBundleTranslations(const kit::AppLocale& locale) {
    useTranslationsIn(bundleTranslationsDir(), locale);
}

} // namespace testsupport
