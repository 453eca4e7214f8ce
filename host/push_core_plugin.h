#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <QObject>
#include <QVariantMap>

namespace kit {
class PluginRegistrar;
}

namespace host {

// The push service's core on the desktop: keeps the initialised apps and their options. It answers
// "initializeCore" (the apps so far), "initializeApp" ({appName, options}) and "appOptions"
// ({appName}). An app needs at least an app id, a project id and a sender id.
class PushCorePlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString kChannel = QStringLiteral("orvane/push_core");
    explicit PushCorePlugin(QObject* parent = nullptr)
        : QObject(parent) {}
    QVariant handle(const QString& method, const QVariant& arguments);

private:
    QVariantMap apps_;
};

} // namespace host

// Exported by the program, as the push core's registration function.
extern "C" __attribute__((visibility("default"))) void
PushCorePluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
PushCorePluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
