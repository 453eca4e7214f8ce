#pragma once

namespace kit {
class Engine;
}

namespace host {

// Registers the native plug-ins with a running engine, in the fixed order the app expects.
void registerNativePlugins(kit::Engine* engine);

} // namespace host
