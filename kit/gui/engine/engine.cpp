/*
 * Builds and drives the engine. create checks the three bundle paths, loads the app library and
 * resolves its entry point, then records the engine as the process's current one and its messenger
 * as the current messenger. run defers the entry point to the next event-loop turn. Frame
 * callbacks queue until the view reports a drawn frame, or until the next turn when there is no
 * view.
 */
#include "kit/gui/engine/engine.h"

#include "kit/gui/engine/view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTimer>

namespace kit {

namespace {
// Holds the most recently created engine; the destructor clears it only while it still points at
// that engine.
Engine* g_engine = nullptr;
}

Messenger* PluginRegistrar::messenger() const {
    return engine_->messenger();
}
View* PluginRegistrar::view() const {
    return engine_->view();
}

std::unique_ptr<Engine> Engine::create(const BundleDescription& bundle, QString* errorString) {
    // fail writes the reason only when errorString is non-null and always returns null.
    auto fail = [&](const QString& why) -> std::unique_ptr<Engine> {
        if (errorString)
            *errorString = why;
        return nullptr;
    };
    const QString assets = BundleDescription::resolve(bundle.assetsPath);
    const QString icu = BundleDescription::resolve(bundle.icuDataPath);
    const QString appLibrary = BundleDescription::resolve(bundle.appLibraryPath);
    if (assets.isEmpty() || !QFileInfo(assets).isDir())
        return fail(QStringLiteral("assets folder not found: %1").arg(assets));
    if (icu.isEmpty() || !QFileInfo(icu).isFile())
        return fail(QStringLiteral("ICU data file not found: %1").arg(icu));
    if (appLibrary.isEmpty() || !QFileInfo(appLibrary).isFile())
        return fail(QStringLiteral("app library not found: %1").arg(appLibrary));

    // Bound lazily, as the loader does by default: resolving every symbol of the app and its
    // libraries up front costs the start-up a third of its time.
    auto library = std::make_unique<QLibrary>(appLibrary);
    if (!library->load())
        return fail(QStringLiteral("app library could not be loaded: %1").arg(library->errorString()));
    const QString symbol = entryPointSymbol(bundle.entryPoint);
    auto entry = reinterpret_cast<AppEntryFunction>(library->resolve(symbol.toLatin1().constData()));
    if (!entry)
        return fail(QStringLiteral("app library has no entry point %1").arg(symbol));

    std::unique_ptr<Engine> engine(new Engine);
    engine->bundle_ = bundle;
    engine->assetsPath_ = QDir::cleanPath(assets);
    engine->library_ = std::move(library);
    engine->entry_ = entry;
    // Set only after every check passed, so a failed create never replaces the current engine or
    // messenger.
    g_engine = engine.get();
    Messenger::setCurrent(&engine->messenger_);
    return engine;
}

Engine::~Engine() {
    if (g_engine == this)
        g_engine = nullptr;
    // The app library stays loaded: objects it created may still be alive until the process ends.
}

Engine* Engine::current() {
    return g_engine;
}

PluginRegistrar* Engine::registrarForPlugin(const QString& name) {
    // operator[] inserts an empty pointer for a new name, so the first request creates the
    // registrar and appends the name once; later requests return the same object.
    auto& slot = registrars_[name];
    if (!slot) {
        slot = std::make_shared<PluginRegistrar>(name, this);
        pluginNames_.append(name);
    }
    return slot.get();
}

void Engine::setView(View* view) {
    view_ = view;
}

void Engine::run() {
    if (ran_)
        return;
    ran_ = true;
    // The timer is bound to this, so an engine destroyed before the next turn never calls the
    // entry point.
    QTimer::singleShot(0, this, [this] { entry_(); });
}

void Engine::addNextFrameCallback(std::function<void()> callback) {
    frameCallbacks_.push_back(std::move(callback));
    if (view_)
        view_->scheduleFrame();
    else
        QTimer::singleShot(0, this, [this] { runFrameCallbacks(); });
}

void Engine::runFrameCallbacks() {
    // The list is moved out before the callbacks run, so a callback that adds another one queues
    // it for the next frame and does not touch the vector being iterated.
    auto callbacks = std::move(frameCallbacks_);
    // A moved-from vector is valid but unspecified, so it is cleared explicitly.
    frameCallbacks_.clear();
    for (auto& callback : callbacks)
        callback();
}

void Engine::notifyFrameDrawn() {
    runFrameCallbacks();
    emit frameDrawn();
}

void afterNextFrame(std::function<void()> callback) {
    if (Engine* engine = Engine::current()) {
        engine->addNextFrameCallback(std::move(callback));
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(callback));
}

void Engine::reloadSystemFonts() {
    if (view_)
        view_->update();
}

QString assetPath(const QString& key) {
    Engine* engine = Engine::current();
    const QString root = engine ? engine->assetsPath() : QString();
    // With no engine, or an empty root, the key comes back unchanged; root /app/assets with key
    // .env gives /app/assets/.env.
    return root.isEmpty() ? key : root + QLatin1Char('/') + key;
}

} // namespace kit
