/*
 * Hosts the engine's desktop view inside a Qt widget. The constructor keeps the bundle and gives
 * the window a layout with no margins. create sets the title and geometry, then onCreated builds a
 * view controller from a Description of the bundle, registers the native plugins, and places the
 * engine's native window in the layout. The window shows itself only from the engine's next-frame
 * callback. The controller is released before a new one is made and again in the destructor, and
 * font changes make a running engine reload the system fonts.
 */
#include "host_window.h"

#include "register_plugins.h"

#include <QEvent>
#include <QVBoxLayout>

namespace host {

namespace {

// Owned copies of the bundle's texts for the engine's C description.
struct Description {
    // properties holds raw pointers into this object's own strings, so the object must stay alive,
    // and unmoved, for as long as properties is read.
    explicit Description(const kit::BundleDescription& bundle)
        : assets(bundle.assetsPath.toStdWString())
        , icu(bundle.icuDataPath.toStdWString())
        , library(bundle.appLibraryPath.toStdWString())
        , entryPoint(bundle.entryPoint.toStdString()) {
        for (const QString& argument : bundle.arguments)
            arguments.push_back(argument.toStdString());
        // argv is filled only once arguments is complete, because a later push_back into arguments
        // could reallocate it and leave earlier c_str pointers dangling.
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        properties.assets_path = assets.c_str();
        properties.icu_data_path = icu.c_str();
        properties.app_library_path = library.c_str();
        properties.entry_point = entryPoint.c_str();
        properties.entry_point_argc = static_cast<int>(argv.size());
        properties.entry_point_argv = argv.empty() ? nullptr : argv.data();
        properties.gpu_preference = bundle.gpuPreference;
        properties.ui_thread_policy = bundle.uiThreadPolicy;
    }
    std::wstring assets, icu, library;
    std::string entryPoint;
    std::vector<std::string> arguments;
    std::vector<const char*> argv;
    KitDesktopEngineProperties properties{};
};

} // namespace

HostWindow::HostWindow(kit::BundleDescription bundle)
    : bundle_(std::move(bundle)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HostWindow::~HostWindow() {
    // Shut the engine down before the widgets it drew into go.
    releaseController();
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size) {
    setWindowTitle(title);
    // Qt works in logical pixels and scales by the screen's DPI itself.
    setGeometry(QRect(origin, size));
    return onCreated();
}

KitDesktopEngineRef HostWindow::engine() const {
    return controller_ ? KitDesktopViewControllerGetEngine(controller_) : nullptr;
}

bool HostWindow::onCreated() {
    // Releasing first means a repeated call drops the earlier controller instead of holding two.
    releaseController();
    const Description description(bundle_);
    // The engine starts at the widget's current size, which create has just set through its
    // geometry.
    controller_ = KitDesktopViewControllerCreate(width(), height(), &description.properties);
    KitDesktopEngineRef engine = KitDesktopViewControllerGetEngine(controller_);
    KitDesktopViewRef view = KitDesktopViewControllerGetView(controller_);
    if (!engine || !view)
        return false;
    registerNativePlugins(engine);
    auto* content = static_cast<QWidget*>(KitDesktopViewGetNativeWindow(view));
    layout()->addWidget(content);
    content->setFocus();
    // Passing this as the callback's context lets the frame callback show the window, so it stays
    // hidden until the app's first frame is drawn.
    KitDesktopEngineSetNextFrameCallback(
        engine, [](void* self) { static_cast<HostWindow*>(self)->show(); }, this);
    KitDesktopViewControllerForceRedraw(controller_);
    return true;
}

void HostWindow::releaseController() {
    if (controller_) {
        KitDesktopViewControllerDestroy(controller_);
        controller_ = nullptr;
    }
}

bool HostWindow::event(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        if (KitDesktopEngineRef running = engine())
            KitDesktopEngineReloadSystemFonts(running);
    }
    return QWidget::event(event);
}

} // namespace host
