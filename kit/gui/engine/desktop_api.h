/* The engine's desktop interface: what a host program needs to start the UI engine with an app
 * bundle, embed its view and register native plug-ins. Plain C, so that a host can be written
 * against it alone (the Windows host is) and any engine can implement it (the kit's Qt engine
 * does, and so does the test engine of the Windows host). */
#ifndef KIT_ENGINE_DESKTOP_API_H
#define KIT_ENGINE_DESKTOP_API_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#include <windows.h>
#endif

#if defined(_WIN32)
#ifdef KIT_DESKTOP_IMPLEMENTATION
#define KIT_DESKTOP_EXPORT __declspec(dllexport)
#else
#define KIT_DESKTOP_EXPORT __declspec(dllimport)
#endif
#else
#define KIT_DESKTOP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Text on the platform's native wide form: UTF-16 on Windows, UTF-32 elsewhere. */
typedef wchar_t KitDesktopChar;

#ifdef _WIN32
typedef HWND KitDesktopNativeWindow;
#else
/* Elsewhere the view's window is the engine's own view object (a widget of the Qt engine). */
typedef void* KitDesktopNativeWindow;
#endif

typedef struct KitDesktopViewController* KitDesktopViewControllerRef;
typedef struct KitDesktopEngine* KitDesktopEngineRef;
typedef struct KitDesktopView* KitDesktopViewRef;
typedef struct KitDesktopPluginRegistrar* KitDesktopPluginRegistrarRef;

/* The bundle description. Relative paths are resolved against the folder holding the program. */
typedef struct {
    const KitDesktopChar* assets_path;
    const KitDesktopChar* icu_data_path;
    const KitDesktopChar* app_library_path;
    /* NULL or empty: the library's default entry point, "main". */
    const char* entry_point;
    /* UTF-8 texts, the program name already dropped; 0 and NULL for no arguments. */
    int entry_point_argc;
    const char** entry_point_argv;
    int gpu_preference;
    int ui_thread_policy;
} KitDesktopEngineProperties;

/* Starts an engine for the bundle with a view of width x height physical pixels. Never NULL; its
 * engine and view are NULL when start-up failed (a missing bundle, a library without its entry
 * point). The entry point runs once the host is back in its event loop, after plug-in
 * registration. */
KIT_DESKTOP_EXPORT KitDesktopViewControllerRef
KitDesktopViewControllerCreate(int width, int height, const KitDesktopEngineProperties* properties);
/* Shuts the engine down and releases the controller, its engine and its view. */
KIT_DESKTOP_EXPORT void KitDesktopViewControllerDestroy(KitDesktopViewControllerRef controller);
KIT_DESKTOP_EXPORT KitDesktopEngineRef
KitDesktopViewControllerGetEngine(KitDesktopViewControllerRef controller);
KIT_DESKTOP_EXPORT KitDesktopViewRef KitDesktopViewControllerGetView(KitDesktopViewControllerRef controller);
/* Asks the view for a new frame even when nothing changed. */
KIT_DESKTOP_EXPORT void KitDesktopViewControllerForceRedraw(KitDesktopViewControllerRef controller);

KIT_DESKTOP_EXPORT KitDesktopNativeWindow KitDesktopViewGetNativeWindow(KitDesktopViewRef view);

/* The registrar a plug-in registers with; the same one for the same name. */
KIT_DESKTOP_EXPORT KitDesktopPluginRegistrarRef
KitDesktopEngineGetRegistrarForPlugin(KitDesktopEngineRef engine, const char* plugin_name);
typedef void (*KitDesktopFrameCallback)(void* user_data);
/* Calls callback once, on the UI thread, after the next frame the view draws. */
KIT_DESKTOP_EXPORT void KitDesktopEngineSetNextFrameCallback(KitDesktopEngineRef engine,
                                                             KitDesktopFrameCallback callback,
                                                             void* user_data);
/* The system's fonts changed: lay the app out again with the new ones. */
KIT_DESKTOP_EXPORT void KitDesktopEngineReloadSystemFonts(KitDesktopEngineRef engine);

/* After a console was attached to the process: make the engine's own output follow it. */
KIT_DESKTOP_EXPORT void KitDesktopResyncOutputStreams(void);

#ifdef _WIN32
/* Offers a message of the top-level window to the engine first. True when the engine consumed it;
 * its result is then in *result. */
KIT_DESKTOP_EXPORT bool
KitDesktopViewControllerHandleTopLevelWindowProc(KitDesktopViewControllerRef controller, HWND hwnd,
                                                 UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
/* The DPI of a monitor (96 is a scale of 1). */
KIT_DESKTOP_EXPORT UINT KitDesktopGetDpiForMonitor(HMONITOR monitor);
#endif

#ifdef __cplusplus
}
#endif

#endif
