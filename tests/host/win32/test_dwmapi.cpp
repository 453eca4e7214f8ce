// Takes the place of the system's dwmapi.dll beside the program (Wine loads it first when told to
// prefer native DLLs), so the test can read which title-bar attributes the host set.
#include <windows.h>

#include "test_log.h"

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
    if (size == sizeof(BOOL))
        testLog("dwm attribute=%lu value=%d", attribute, *static_cast<const BOOL*>(value));
    else
        testLog("dwm attribute=%lu size=%lu", attribute, size);
    return S_OK;
}
