#include "register_plugins.h"

#include "push_core_plugin.h"

#include <file_selector_plugin.h>

#include <kit/engine/engine.h>

namespace host {

void registerNativePlugins(kit::Engine* engine) {
    // Order: audio player, connectivity, file selector, push core, secure storage, geolocation,
    // permission handler, SQLite libraries, URL launcher. Plug-ins not yet part of the desktop
    // build are absent from the list; their channels answer "missing_plugin".
    FileSelectorPluginRegister(engine->registrarForPlugin(QStringLiteral("FileSelectorPlugin")));
    PushCorePluginRegister(engine->registrarForPlugin(QStringLiteral("PushCorePlugin")));
}

} // namespace host
