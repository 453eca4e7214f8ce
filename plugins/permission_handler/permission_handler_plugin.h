#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <kit/core/engine/messenger.h>
#include <kit/core/support/permissions.h>

#include <QObject>

#include <functional>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// Answers permission requests the way a desktop grants them: notifications always, the camera
// when a camera exists, the location when a position source exists; nothing asks the user.
class PermissionHandlerPlugin : public QObject {
    Q_OBJECT
public:
    // Whether the machine has the device behind the permission; by default the system's video
    // devices and QtPositioning are asked.
    struct Devices {
        std::function<bool()> hasCamera;
        std::function<bool()> hasPositionSource;
    };

    explicit PermissionHandlerPlugin(Devices devices = {}, QObject* parent = nullptr);
    // A video capture device among the system's video devices, asked directly, as the media back
    // ends list their cameras: the permission check then loads no media stack.
    static bool hasSystemCamera();
    // Serves kit::Permissions::kChannel on the messenger.
    void attach(kit::Messenger* messenger);
    // "request" {permissions: [names]} -> {name: status}
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);

private:
    kit::PermissionStatus status(kit::Permission permission) const;

    Devices devices_;
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
PermissionHandlerPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
PermissionHandlerPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
