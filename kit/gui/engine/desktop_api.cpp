// The desktop interface over the kit's engine, for hosts written against the C header.
#define KIT_DESKTOP_IMPLEMENTATION
#include "kit/gui/engine/desktop_api.h"

#include "kit/gui/engine/desktop_bridge.h"
#include "kit/gui/engine/engine.h"
#include "kit/gui/engine/view.h"

#include <QDebug>

#include <cstdio>
#include <iostream>

// The opaque controller handle of the C interface owns the kit's ViewController, so deleting the
// handle destroys the controller, which deletes the view and then the engine.
struct KitDesktopViewController {
    std::unique_ptr<kit::ViewController> controller;
};

namespace kit {

// The registrar and engine handles are the kit objects themselves, reinterpreted, with no wrapper
// allocated, so a handle is valid only while its object lives.
PluginRegistrar* registrarFrom(KitDesktopPluginRegistrarRef registrar) {
    return reinterpret_cast<PluginRegistrar*>(registrar);
}

KitDesktopEngineRef desktopEngine(Engine* engine) {
    return reinterpret_cast<KitDesktopEngineRef>(engine);
}

} // namespace kit

namespace {

kit::Engine* engineFrom(KitDesktopEngineRef engine) {
    return reinterpret_cast<kit::Engine*>(engine);
}

// A null pointer becomes an empty QString instead of being read.
QString text(const KitDesktopChar* wide) {
    return wide ? QString::fromWCharArray(wide) : QString();
}

kit::BundleDescription bundleFrom(const KitDesktopEngineProperties& properties) {
    kit::BundleDescription bundle;
    bundle.assetsPath = text(properties.assets_path);
    bundle.icuDataPath = text(properties.icu_data_path);
    bundle.appLibraryPath = text(properties.app_library_path);
    bundle.entryPoint = properties.entry_point ? QString::fromUtf8(properties.entry_point) : QString();
    // The loop also checks argv, so a nonzero count with a null array adds nothing: argc 2 with
    // argv NULL gives no arguments.
    for (int i = 0; i < properties.entry_point_argc && properties.entry_point_argv; ++i)
        bundle.arguments.append(QString::fromUtf8(properties.entry_point_argv[i]));
    bundle.gpuPreference = properties.gpu_preference;
    bundle.uiThreadPolicy = properties.ui_thread_policy;
    return bundle;
}

} // namespace

extern "C" {

KitDesktopViewControllerRef KitDesktopViewControllerCreate(int width, int height,
                                                           const KitDesktopEngineProperties* properties) {
    std::unique_ptr<kit::Engine> engine;
    // With null properties no engine is created, yet a controller is still returned;
    // ViewController then builds no view either, so both getters give null.
    if (properties) {
        QString why;
        engine = kit::Engine::create(bundleFrom(*properties), &why);
        // The reason is only logged; the caller learns of the failure through the null engine and
        // view.
        if (!engine)
            qWarning().noquote() << "engine start-up failed:" << why;
    }
    return new KitDesktopViewController{
        std::make_unique<kit::ViewController>(width, height, std::move(engine))};
}

void KitDesktopViewControllerDestroy(KitDesktopViewControllerRef controller) {
    delete controller;
}

KitDesktopEngineRef KitDesktopViewControllerGetEngine(KitDesktopViewControllerRef controller) {
    // After a failed start-up the engine is null, so the returned handle is null too.
    return kit::desktopEngine(controller->controller->engine());
}

KitDesktopViewRef KitDesktopViewControllerGetView(KitDesktopViewControllerRef controller) {
    return reinterpret_cast<KitDesktopViewRef>(controller->controller->view());
}

void KitDesktopViewControllerForceRedraw(KitDesktopViewControllerRef controller) {
    controller->controller->forceRedraw();
}

// A null view handle gives a null widget.
KitDesktopNativeWindow KitDesktopViewGetNativeWindow(KitDesktopViewRef view) {
    // Handed out as the widget itself, so the host can embed it.
    return static_cast<QWidget*>(reinterpret_cast<kit::View*>(view));
}

KitDesktopPluginRegistrarRef KitDesktopEngineGetRegistrarForPlugin(KitDesktopEngineRef engine,
                                                                   const char* pluginName) {
    return reinterpret_cast<KitDesktopPluginRegistrarRef>(
        engineFrom(engine)->registrarForPlugin(QString::fromUtf8(pluginName)));
}

void KitDesktopEngineSetNextFrameCallback(KitDesktopEngineRef engine, KitDesktopFrameCallback callback,
                                          void* userData) {
    // The C function pointer and user data are captured by value and called together, once, when
    // the engine runs its frame callbacks.
    engineFrom(engine)->addNextFrameCallback([callback, userData] { callback(userData); });
}

void KitDesktopEngineReloadSystemFonts(KitDesktopEngineRef engine) {
    engineFrom(engine)->reloadSystemFonts();
}

void KitDesktopResyncOutputStreams(void) {
    // Pending C output is flushed before the C++ streams are tied back to C stdio, so output
    // already written comes out before anything written afterwards.
    std::fflush(stdout);
    std::fflush(stderr);
    std::ios::sync_with_stdio(true);
}
}
