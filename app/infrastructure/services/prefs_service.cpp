/*
 * Wraps the shared kit preferences in one process-wide instance. init loads them and sets the
 * loaded flag, and each string read or write checks that flag before forwarding to the shared
 * store.
 */
#include "infrastructure/services/prefs_service.h"

#include <kit/core/storage/preferences.h>

namespace orvane {

PrefsService& PrefsService::instance() {
    static PrefsService service;
    return service;
}

void PrefsService::init() {
    kit::Preferences::shared().load();
    // Set only once load has returned, so reads and writes stay refused until then.
    loaded_ = true;
}

std::optional<QString> PrefsService::getString(const QString& key) const {
    if (!loaded_)
        throw kit::PreferencesError("PrefsService used before init");
    return kit::Preferences::shared().getString(key);
}

void PrefsService::setString(const QString& key, const QString& value) {
    if (!loaded_)
        throw kit::PreferencesError("PrefsService used before init");
    kit::Preferences::shared().setString(key, value);
}

} // namespace orvane
