#pragma once

#include <kit/gui/engine/desktop_api.h>

namespace host {

// Registers the native plug-ins with a running engine, in the fixed order the app expects.
void registerNativePlugins(KitDesktopEngineRef engine);

} // namespace host
