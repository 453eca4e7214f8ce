#pragma once

#include <kit/core/l10n/localization.h>

namespace orvane {

// The app's one language switch: the choice is kept for the next start, then the locale's texts
// are loaded and announced (the root view rebuilds the screens for them; no restart is needed).
// The current locale reloads nothing. Throws what loading the texts throws; the language in use
// then stays.
void switchAppLanguage(const kit::AppLocale& locale);

} // namespace orvane
