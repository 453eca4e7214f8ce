#pragma once

#include <kit/gui/engine/desktop_api.h>

// The native plug-ins in the order the host registers them: the registrar name, the registration
// function each plug-in publishes, and where its code lives (its own library, or this program).
// One list for every host build.
#define ORVANE_NATIVE_PLUGINS(X)                                                                             \
    X("AudioPlayerPlugin", AudioPlayerPluginRegisterWithRegistrar, library)                                  \
    X("ConnectivityPlugin", ConnectivityPluginRegisterWithRegistrar, library)                                \
    X("FileSelectorPlugin", FileSelectorPluginRegisterWithRegistrar, library)                                \
    X("PushCorePlugin", PushCorePluginRegisterWithRegistrar, program)                                        \
    X("SecureStoragePlugin", SecureStoragePluginRegisterWithRegistrar, library)                              \
    X("GeolocationPlugin", GeolocationPluginRegisterWithRegistrar, library)                                  \
    X("PermissionHandlerPlugin", PermissionHandlerPluginRegisterWithRegistrar, library)                      \
    X("SqliteLibrariesPlugin", SqliteLibrariesPluginRegisterWithRegistrar, library)                          \
    X("UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar, library)

#define ORVANE_DECLARE_PLUGIN(name, function, where) void function(KitDesktopPluginRegistrarRef registrar);
extern "C" {
ORVANE_NATIVE_PLUGINS(ORVANE_DECLARE_PLUGIN)
}
#undef ORVANE_DECLARE_PLUGIN
