// Stand-in for the push core's Windows part, which is linked into the program and exported by it.
#include <native_plugins.h>

#include "test_log.h"

extern "C" __declspec(dllexport) void PushCorePluginRegisterWithRegistrar(
    KitDesktopPluginRegistrarRef registrar) {
    testLog("plugin PushCorePluginRegisterWithRegistrar registrar=%s", registrar->name);
}
