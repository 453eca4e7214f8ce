#pragma once

#include "kit/gui/engine/desktop_api.h"

namespace kit {

class Engine;
class PluginRegistrar;

// The C handles of the desktop interface are the kit's own objects: a plug-in built on the kit
// unwraps its registrar, and code that holds a kit engine hands it to C-interface code.
PluginRegistrar* registrarFrom(KitDesktopPluginRegistrarRef registrar);
KitDesktopEngineRef desktopEngine(Engine* engine);

} // namespace kit
