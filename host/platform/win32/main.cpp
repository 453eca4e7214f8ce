// orvane_business for Windows: prepares the process, describes the bundle in "data" beside the
// program to the engine, opens the window and runs the message loop until it is closed.
#include "engine_properties.h"
#include "host_window.h"
#include "utils.h"

#include <windows.h>

#include <objbase.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // Started from a shell, the app's output goes to that shell; under a debugger to a new console.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        host::AttachDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    host::EngineProperties properties(L"data", host::CommandLineArgumentsUtf8());
    host::HostWindow window(properties);
    if (!window.Create(L"orvane_business", {10, 10}, {1280, 720}))
        return 1; // the window object is released on the way out
    window.setQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return 0;
}
