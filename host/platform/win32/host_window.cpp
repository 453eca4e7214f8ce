/*
 * Embeds the engine in a Win32Window: once the native window exists it builds a view controller at
 * the client size, registers the plug-ins, adopts the engine's view as content and shows the
 * window on the first frame. The controller then sees each message first and is destroyed before
 * the native window.
 */
#include "host_window.h"

#include <register_plugins.h>

namespace host {

HostWindow::HostWindow(EngineProperties properties)
    : properties_(std::move(properties)) {}

HostWindow::~HostWindow() {
    // The base destructor can no longer reach this class's hook: shut the engine down here.
    Destroy();
}

bool HostWindow::onCreated() {
    if (!Win32Window::onCreated())
        return false;
    const RECT frame = ClientArea();
    // Create may run again on the same object, so an earlier controller is destroyed before a new
    // one takes its place.
    releaseController();
    // The description points into properties_, which lives as long as this window.
    const KitDesktopEngineProperties description = properties_.description();
    controller_ =
        KitDesktopViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, &description);
    KitDesktopEngineRef engine = KitDesktopViewControllerGetEngine(controller_);
    KitDesktopViewRef view = KitDesktopViewControllerGetView(controller_);
    if (!engine || !view)
        return false;
    registerNativePlugins(engine);
    SetContent(KitDesktopViewGetNativeWindow(view));
    // The window was created hidden and appears only after the engine has drawn; the forced redraw
    // asks for that frame.
    KitDesktopEngineSetNextFrameCallback(
        engine, [](void* self) { static_cast<HostWindow*>(self)->Show(); }, this);
    KitDesktopViewControllerForceRedraw(controller_);
    return true;
}

LRESULT HostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (controller_) {
        LRESULT result = 0;
        if (KitDesktopViewControllerHandleTopLevelWindowProc(controller_, window, message, wparam, lparam,
                                                             &result))
            return result;
    }
    if (message == WM_FONTCHANGE && controller_) {
        if (KitDesktopEngineRef engine = KitDesktopViewControllerGetEngine(controller_))
            KitDesktopEngineReloadSystemFonts(engine);
    }
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

void HostWindow::onDestroying() {
    releaseController();
    Win32Window::onDestroying();
}

void HostWindow::releaseController() {
    if (controller_) {
        KitDesktopViewControllerDestroy(controller_);
        controller_ = nullptr;
    }
}

} // namespace host
