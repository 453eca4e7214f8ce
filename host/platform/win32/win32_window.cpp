/*
 * Creates, themes, sizes and tears down a top-level window and routes its messages to the owning
 * object. Create scales the logical geometry by the DPI of the monitor nearest the origin and
 * passes this object to CreateWindowExW; WindowProc stores it on WM_NCCREATE and forwards later
 * messages to the virtual handleMessage. Subclasses hook in through onCreated, whose result Create
 * returns, and onDestroying, which Destroy calls before the native window goes. A count of live
 * objects decides when the shared class is unregistered.
 */
#include "win32_window.h"

#include "resources/resource.h"

#include <kit/gui/engine/desktop_api.h>

#include <dwmapi.h>

namespace host {

namespace {

constexpr const wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers lack the name.
constexpr DWORD kDarkModeAttribute = 20;
constexpr const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

// Counts Win32Window objects from construction to destruction, not open windows; Destroy
// unregisters the class only when it is zero.
int g_liveWindows = 0;

int scaled(int logical, double scale) {
    // Truncates toward zero: origin 10 at 120 DPI (scale 1.25) becomes 12, and width 1280 at 144
    // DPI (scale 1.5) becomes 1920.
    return static_cast<int>(logical * scale);
}

// Without it, the title bar and frame of a per-monitor aware window keep their 96-DPI size on
// systems before the second version of per-monitor awareness.
void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);
    // Looked up at run time; where User32 has no such export the pointer is null and nothing is
    // enabled.
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

// Registers the window class once for all window objects, and again only after the last one went.
class WindowClassRegistry {
public:
    static WindowClassRegistry& instance() {
        static WindowClassRegistry registry;
        return registry;
    }
    const wchar_t* className() {
        if (!registered_) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Win32Window::WindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
            windowClass.hbrBackground = nullptr;
            windowClass.lpszMenuName = nullptr;
            windowClass.lpszClassName = kWindowClassName;
            RegisterClassW(&windowClass);
            registered_ = true;
        }
        return kWindowClassName;
    }
    void unregister() {
        UnregisterClassW(kWindowClassName, nullptr);
        registered_ = false;
    }

private:
    bool registered_ = false;
};

} // namespace

Win32Window::Win32Window() {
    ++g_liveWindows;
}

Win32Window::~Win32Window() {
    // Decremented before Destroy so the last object's destruction also unregisters the class; the
    // onDestroying reached here is this class's own, as the subclass part is already gone.
    --g_liveWindows;
    Destroy();
}

bool Win32Window::Create(const wchar_t* title, Point origin, Size size) {
    // The count still includes this object, so tearing an old window down here leaves the class
    // registered.
    Destroy();
    const wchar_t* className = WindowClassRegistry::instance().className();

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const double scale = KitDesktopGetDpiForMonitor(monitor) / 96.0;

    // WS_OVERLAPPEDWINDOW lacks WS_VISIBLE, so the window starts hidden until Show; this travels
    // as the creation parameter that WindowProc picks up.
    HWND window =
        CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, scaled(origin.x, scale),
                        scaled(origin.y, scale), scaled(size.width, scale), scaled(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplySystemTheme(window);
    // A false from the subclass hook makes Create fail while the native window still exists.
    return onCreated();
}

void Win32Window::Destroy() {
    onDestroying();
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    // The child goes with its parent window.
    content_ = nullptr;
    if (g_liveWindows == 0)
        WindowClassRegistry::instance().unregister();
}

bool Win32Window::Show() {
    return ShowWindow(window_, SW_SHOWNORMAL);
}

void Win32Window::SetContent(HWND content) {
    content_ = content;
    SetParent(content, window_);
    const RECT frame = ClientArea();
    // The child fills the client area at once; WM_SIZE keeps it filling afterwards.
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content_);
}

RECT Win32Window::ClientArea() const {
    RECT frame{};
    GetClientRect(window_, &frame);
    return frame;
}

void Win32Window::ApplySystemTheme(HWND window) {
    DWORD light = 0;
    DWORD size = sizeof(light);
    const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD,
                                      nullptr, &light, &size);
    if (read != ERROR_SUCCESS)
        return;
    // AppsUseLightTheme 0 means dark mode; when the value cannot be read the frame is left as the
    // system draws it.
    const BOOL dark = light == 0;
    DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof(dark));
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that arrive before WM_NCCREATE find no object stored yet and get default
    // processing.
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->handleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        // Cleared first so Destroy does not call DestroyWindow on the window already being
        // destroyed; Destroy still runs onDestroying.
        window_ = nullptr;
        Destroy();
        if (quitWhenClosed_)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // lparam carries the rectangle the system suggests for the new DPI; adopting it rescales
        // the window, and the resulting WM_SIZE resizes the child.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (content_) {
            const RECT frame = ClientArea();
            MoveWindow(content_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                       TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (content_)
            SetFocus(content_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    }
    // The window's own handle: after WM_DESTROY the object has forgotten it, yet the last
    // messages (WM_NCDESTROY) still need their default processing.
    return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::onCreated() {
    return true;
}

void Win32Window::onDestroying() {}

} // namespace host
