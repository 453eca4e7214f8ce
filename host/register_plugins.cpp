#include "register_plugins.h"

#include "native_plugins.h"

namespace host {

void registerNativePlugins(KitDesktopEngineRef engine) {
    // Plug-ins report their own failures through the engine's channels; nothing to check here.
#define ORVANE_REGISTER_PLUGIN(name, function, where)                                                        \
    function(KitDesktopEngineGetRegistrarForPlugin(engine, name));
    ORVANE_NATIVE_PLUGINS(ORVANE_REGISTER_PLUGIN)
#undef ORVANE_REGISTER_PLUGIN
}

} // namespace host
