#pragma once

#include "kit/core/engine/app_entry.h"
#include "kit/core/engine/bundle.h"
#include "kit/core/engine/messenger.h"
#include "kit/gui/engine/view.h"

#include <QHash>
#include <QLibrary>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Engine;

// Handed to a plug-in's registration function: the channels it serves and the view it belongs to.
class PluginRegistrar {
public:
    PluginRegistrar(QString name, Engine* engine)
        : name_(std::move(name))
        , engine_(engine) {}
    const QString& name() const { return name_; }
    Engine* engine() const { return engine_; }
    Messenger* messenger() const;
    View* view() const;

private:
    QString name_;
    Engine* engine_;
};

// Runs one app library: checks the bundle, loads the library, resolves its entry point and calls it
// on the next turn of the event loop, so that the host can register plug-ins first.
class Engine : public QObject {
    Q_OBJECT
public:
    ~Engine() override;

    // Null when the bundle is unusable: a missing assets folder, ICU data file or app library, or a
    // library without the entry point. The reason goes to errorString.
    static std::unique_ptr<Engine> create(const BundleDescription& bundle, QString* errorString = nullptr);

    // The running engine of this process, if any.
    static Engine* current();

    const BundleDescription& bundle() const { return bundle_; }
    QString assetsPath() const { return assetsPath_; }
    const QStringList& entrypointArguments() const { return bundle_.arguments; }
    Messenger* messenger() { return &messenger_; }
    PluginRegistrar* registrarForPlugin(const QString& name);
    // The plug-in names registrars were asked for, first request first.
    const QStringList& pluginNames() const { return pluginNames_; }

    View* view() const { return view_; }
    void setView(View* view);

    // Calls the app's entry point on the next event-loop turn; once only.
    void run();
    bool hasRun() const { return ran_; }

    // One-shot callback after the next frame the view draws; on the next event-loop turn when no
    // frame can be drawn (no view, or a view that cannot paint now), so that nobody waits forever.
    void addNextFrameCallback(std::function<void()> callback);
    void reloadSystemFonts();

signals:
    void frameDrawn();

private:
    Engine() = default;
    friend class View;
    void notifyFrameDrawn();
    void runFrameCallbacks();

    BundleDescription bundle_;
    QString assetsPath_;
    std::unique_ptr<QLibrary> library_;
    AppEntryFunction entry_ = nullptr;
    Messenger messenger_;
    QHash<QString, std::shared_ptr<PluginRegistrar>> registrars_;
    QStringList pluginNames_;
    QPointer<View> view_;
    std::vector<std::function<void()>> frameCallbacks_;
    bool ran_ = false;
};

// Runs callback after the next frame of the running engine's view, or on the next event-loop turn
// when there is no engine (tests, tools) or no frame is due.
void afterNextFrame(std::function<void()> callback);

// The full path of an asset key (such as ".env" or "assets/localization/en-US.json") in the
// running engine's assets folder.
QString assetPath(const QString& key);

} // namespace kit
