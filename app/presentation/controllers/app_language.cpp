/*
 * Saves the language code to preferences first, then has Localization load and announce the
 * locale.
 */
#include "presentation/controllers/app_language.h"

#include "infrastructure/services/prefs_service.h"

namespace orvane {

void switchAppLanguage(const kit::AppLocale& locale) {
    PrefsService::instance().setString(PrefsService::kLanguageCode, locale.languageCode);
    kit::Localization::instance().setLocale(locale);
}

} // namespace orvane
