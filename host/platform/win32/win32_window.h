#pragma once

#include <windows.h>

namespace host {

// A plain top-level window: created hidden at a DPI-scaled size, with a title bar that follows the
// user's light or dark app mode, one child that fills it and keeps the focus.
class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Origin and size in logical pixels, scaled by the DPI of the monitor nearest the origin.
    bool Create(const wchar_t* title, Point origin, Size size);
    void Destroy();
    // Gives whether the window was visible before.
    bool Show();
    void SetContent(HWND content);
    void setQuitWhenClosed(bool quit) { quitWhenClosed_ = quit; }
    HWND GetHandle() const { return window_; }
    RECT ClientArea() const;

    static void ApplySystemTheme(HWND window);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool onCreated();
    virtual void onDestroying();

private:
    bool quitWhenClosed_ = false;
    HWND window_ = nullptr;
    HWND content_ = nullptr;
};

} // namespace host
