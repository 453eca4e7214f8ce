#pragma once

// An app library exports one C function per entry point; the engine calls it on its UI thread once
// the plug-ins are registered. KIT_APP_ENTRY(main) declares the default one.
#define KIT_APP_ENTRY(name) extern "C" __attribute__((visibility("default"))) void kit_entrypoint_##name()

namespace kit {
using AppEntryFunction = void (*)();
}
