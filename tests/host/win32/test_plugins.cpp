// Stand-ins for the native plug-in libraries the Windows host links: each registration function
// writes its name and the registrar it was given, so the test sees the order of registration.
#include <native_plugins.h>

#include "test_log.h"

#define ORVANE_TEST_PLUGIN_library(function)                                                                 \
    extern "C" __declspec(dllexport) void function(KitDesktopPluginRegistrarRef registrar) {                 \
        testLog("plugin %s registrar=%s", #function, registrar->name);                                       \
    }
// The push core is part of the program itself (test_push_core.cpp).
#define ORVANE_TEST_PLUGIN_program(function)
#define ORVANE_TEST_PLUGIN(name, function, where) ORVANE_TEST_PLUGIN_##where(function)
ORVANE_NATIVE_PLUGINS(ORVANE_TEST_PLUGIN)
