// A stand-in engine for running the Windows host under Wine: it checks the bundle as the real one
// does, embeds a plain child window as its view and reports its first frame after a short delay.
// Scripted steps (ORVANE_TEST_SCRIPT) then poke the host's window the way the system would.
#define KIT_DESKTOP_IMPLEMENTATION
#include <kit/gui/engine/desktop_api.h>

#include "test_log.h"

#include <shellscalingapi.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Holds the plug-in registrars, one per plug-in name and owned here, and the frame callbacks
// queued by KitDesktopEngineSetNextFrameCallback until the first frame drains them.
struct KitDesktopEngine {
    std::map<std::string, std::unique_ptr<KitDesktopPluginRegistrar>> registrars;
    std::vector<std::pair<KitDesktopFrameCallback, void*>> frameCallbacks;
};

// The view is only the plain child window that stands in for the engine's drawing surface.
struct KitDesktopView {
    HWND window = nullptr;
};

// Both members stay null when the bundle check fails, so the getters below then return null and
// destroying the controller logs no engine shutdown.
struct KitDesktopViewController {
    std::unique_ptr<KitDesktopEngine> engine;
    std::unique_ptr<KitDesktopView> view;
};

namespace {

// One timer id serves both sides: ForceRedraw arms it and viewProc recognises it as the first
// frame.
constexpr UINT_PTR kFirstFrameTimer = 1;
constexpr UINT kFirstFrameDelayMs = 150;
constexpr wchar_t kViewClass[] = L"KIT_TEST_ENGINE_VIEW";

// The controller the first-frame timer reaches; set only by a successful create and cleared on
// destroy, so a timer that fires late does nothing.
KitDesktopViewController* g_controller = nullptr;

// Cuts the program's own path at its last backslash, e.g. C:\app\orvane_business.exe gives C:\app.
std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// Resolves against the program folder; null or empty paths count as missing, and the kind must
// match: a folder is wanted when folder is true, a file otherwise.
bool exists(const wchar_t* relative, bool folder) {
    if (!relative || !*relative)
        return false;
    const DWORD attributes = GetFileAttributesW((programFolder() + L"\\" + relative).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return folder == ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

// Writes two lowercase hex digits per byte, e.g. "A" (0x41) gives "41", so arguments with spaces
// or non-ASCII bytes still fit on one log line.
std::string hex(const char* text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        out += digits[*c >> 4];
        out += digits[*c & 15];
    }
    return out;
}

// The outer window rectangle includes the frame, and width and height come from right minus left
// and bottom minus top.
void logWindow(const char* what, HWND top) {
    RECT frame{};
    GetWindowRect(top, &frame);
    testLog("%s visible=%d x=%ld y=%ld width=%ld height=%ld", what, IsWindowVisible(top) ? 1 : 0, frame.left,
            frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

// Writes the per-user light-theme value; the "light" and "dark" steps follow it with a
// colorization message so the window looks again.
void setLightTheme(DWORD light) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                    L"AppsUseLightTheme", REG_DWORD, &light, sizeof(light));
}

// Runs the comma-separated steps of ORVANE_TEST_SCRIPT against the top-level window, then closes it.
void runScript(HWND top) {
    // An unset or empty script runs no steps and goes straight to closing.
    const char* script = std::getenv("ORVANE_TEST_SCRIPT");
    std::string steps = script ? script : "";
    size_t start = 0;
    while (start < steps.size()) {
        // A step runs to the next comma or the end, so "fontchange,,dark" gives "fontchange", ""
        // and "dark"; empty and unknown steps are skipped.
        size_t end = steps.find(',', start);
        if (end == std::string::npos)
            end = steps.size();
        const std::string step = steps.substr(start, end - start);
        start = end + 1;
        if (step == "fontchange") {
            SendMessageW(top, WM_FONTCHANGE, 0, 0);
        } else if (step == "dpichanged") {
            // The suggested rectangle is 1600 by 900 at 100,120, sent with 120 DPI on both axes.
            RECT suggested{100, 120, 100 + 1600, 120 + 900};
            SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
            // Logged after the message so the test sees whether the host took the suggested
            // rectangle.
            logWindow("moved", top);
        } else if (step == "light" || step == "dark") {
            setLightTheme(step == "light" ? 1 : 0);
            SendMessageW(top, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        }
    }
    testLog("closing");
    // Posted rather than sent, so the close is handled from the message queue after the
    // first-frame handling has returned.
    PostMessageW(top, WM_CLOSE, 0, 0);
}

void firstFrame(HWND view) {
    // The timer is one-shot in effect: without killing it, WM_TIMER would repeat and run the first
    // frame again.
    KillTimer(view, kFirstFrameTimer);
    if (!g_controller)
        return;
    HWND top = GetAncestor(view, GA_ROOT);
    char title[256] = {};
    char className[256] = {};
    GetWindowTextA(top, title, sizeof(title));
    GetClassNameA(top, className, sizeof(className));
    testLog("window title=%s class=%s", title, className);
    logWindow("frame", top);
    // The callbacks are moved out before any runs, so one that queues another adds it to the
    // engine's list for a later frame instead of to the loop in progress.
    auto callbacks = std::move(g_controller->engine->frameCallbacks);
    g_controller->engine->frameCallbacks.clear();
    for (auto& [callback, userData] : callbacks)
        callback(userData);
    // Logged again to show what the callbacks changed, such as the window becoming visible.
    logWindow("after frame", top);
    RECT client{};
    GetClientRect(view, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    testLog("view width=%ld height=%ld", client.right, client.bottom);
    runScript(top);
}

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == kFirstFrameTimer) {
        firstFrame(window);
        return 0;
    }
    if (message == WM_SETFOCUS)
        testLog("view focused");
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND makeViewWindow(int width, int height) {
    // The class is registered once per process; later views reuse it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = viewProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kViewClass;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&windowClass);
        registered = true;
    }
    // Parked under the message-only window until the host makes it its child.
    return CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

extern "C" {

// Returns a controller on every path; when the assets folder, the ICU data file or the app library
// is missing, it logs that and leaves engine and view null.
KitDesktopViewControllerRef KitDesktopViewControllerCreate(int width, int height,
                                                           const KitDesktopEngineProperties* properties) {
    auto* controller = new KitDesktopViewController;
    testLog("controller width=%d height=%d", width, height);
    if (!exists(properties->assets_path, true) || !exists(properties->icu_data_path, false) ||
        !exists(properties->app_library_path, false)) {
        testLog("bundle missing");
        return controller;
    }
    // A null entry point is logged as "(default)"; each argument goes out hex-encoded.
    testLog("entry point=%s argc=%d", properties->entry_point ? properties->entry_point : "(default)",
            properties->entry_point_argc);
    for (int i = 0; i < properties->entry_point_argc; ++i)
        testLog("arg %d [%s]", i, hex(properties->entry_point_argv[i]).c_str());
    controller->engine = std::make_unique<KitDesktopEngine>();
    controller->view = std::make_unique<KitDesktopView>();
    controller->view->window = makeViewWindow(width, height);
    g_controller = controller;
    return controller;
}

// Accepts null; destroys the view window and clears the global only if it points at this
// controller.
void KitDesktopViewControllerDestroy(KitDesktopViewControllerRef controller) {
    if (!controller)
        return;
    if (controller->view && controller->view->window)
        DestroyWindow(controller->view->window);
    if (g_controller == controller)
        g_controller = nullptr;
    if (controller->engine)
        testLog("engine shut down");
    delete controller;
}

KitDesktopEngineRef KitDesktopViewControllerGetEngine(KitDesktopViewControllerRef controller) {
    return controller->engine.get();
}

KitDesktopViewRef KitDesktopViewControllerGetView(KitDesktopViewControllerRef controller) {
    return controller->view.get();
}

// Arms the first-frame timer on the view; calling it again with the same id restarts the delay.
void KitDesktopViewControllerForceRedraw(KitDesktopViewControllerRef controller) {
    testLog("redraw");
    if (controller->view)
        SetTimer(controller->view->window, kFirstFrameTimer, kFirstFrameDelayMs, nullptr);
}

// Returns false for every message, leaving all top-level handling to the host.
bool KitDesktopViewControllerHandleTopLevelWindowProc(KitDesktopViewControllerRef, HWND, UINT, WPARAM, LPARAM,
                                                      LRESULT*) {
    return false;
}

KitDesktopNativeWindow KitDesktopViewGetNativeWindow(KitDesktopViewRef view) {
    return view->window;
}

// The first request for a name creates its registrar, and later ones get the same pointer; the
// value-initialised name is zeroed, so copying at most 63 bytes keeps it terminated, e.g. a
// 70-character name is stored as its first 63.
KitDesktopPluginRegistrarRef KitDesktopEngineGetRegistrarForPlugin(KitDesktopEngineRef engine,
                                                                   const char* pluginName) {
    auto& slot = engine->registrars[pluginName];
    if (!slot) {
        slot = std::make_unique<KitDesktopPluginRegistrar>();
        std::strncpy(slot->name, pluginName, sizeof(slot->name) - 1);
    }
    return slot.get();
}

void KitDesktopEngineSetNextFrameCallback(KitDesktopEngineRef engine, KitDesktopFrameCallback callback,
                                          void* userData) {
    // Callbacks pile up here until the first-frame timer runs them all once.
    engine->frameCallbacks.emplace_back(callback, userData);
}

void KitDesktopEngineReloadSystemFonts(KitDesktopEngineRef) {
    testLog("fonts reloaded");
}

void KitDesktopResyncOutputStreams(void) {}

// Falls back to 96 without logging when the query fails; only the horizontal value is returned.
UINT KitDesktopGetDpiForMonitor(HMONITOR monitor) {
    UINT x = 96;
    UINT y = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)))
        return 96;
    testLog("dpi %u", x);
    return x;
}
}
