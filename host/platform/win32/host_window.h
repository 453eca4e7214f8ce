#pragma once

#include "engine_properties.h"
#include "win32_window.h"

#include <kit/gui/engine/desktop_api.h>

namespace host {

// The program's window: starts the engine's view controller once the native window exists, embeds
// the engine's view, registers the native plug-ins and shows itself after the first frame.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(EngineProperties properties);
    ~HostWindow() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool onCreated() override;
    void onDestroying() override;

private:
    void releaseController();

    EngineProperties properties_;
    KitDesktopViewControllerRef controller_ = nullptr;
};

} // namespace host
