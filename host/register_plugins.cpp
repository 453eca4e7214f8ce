#include "register_plugins.h"

#include "push_core_plugin.h"

#include <audio_player/audio_player_plugin.h>
#include <file_selector_plugin.h>
#include <geolocation/geolocation_plugin.h>
#include <permission_handler/permission_handler_plugin.h>
#include <url_launcher/url_launcher_plugin.h>

#include <kit/engine/engine.h>

namespace host {

void registerNativePlugins(kit::Engine* engine) {
    // Order: audio player, connectivity, file selector, push core, secure storage, geolocation,
    // permission handler, SQLite libraries, URL launcher. Plug-ins not yet part of the desktop
    // build are absent from the list; their channels answer "missing_plugin".
    AudioPlayerPluginRegister(engine->registrarForPlugin(QStringLiteral("AudioPlayerPlugin")));
    FileSelectorPluginRegister(engine->registrarForPlugin(QStringLiteral("FileSelectorPlugin")));
    PushCorePluginRegister(engine->registrarForPlugin(QStringLiteral("PushCorePlugin")));
    GeolocationPluginRegister(engine->registrarForPlugin(QStringLiteral("GeolocationPlugin")));
    PermissionHandlerPluginRegister(engine->registrarForPlugin(QStringLiteral("PermissionHandlerPlugin")));
    UrlLauncherPluginRegister(engine->registrarForPlugin(QStringLiteral("UrlLauncherPlugin")));
}

} // namespace host
