/*
 * Answers permission requests on a desktop with no permission prompts. "request" maps each asked
 * permission name to a status by probing the machine. Notifications are always granted. The camera
 * is granted when a V4L2 capture device can be opened. Location is granted when a system position
 * source comes up. Both probes can be injected through Devices; any left empty get the system
 * defaults. "openAppSettings" always answers false.
 */
#include "permission_handler/permission_handler_plugin.h"

#include "geolocation/geolocation_plugin.h"

#include <kit/core/engine/plugin_channel.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace plugins {

PermissionHandlerPlugin::PermissionHandlerPlugin(Devices devices, QObject* parent)
    : QObject(parent)
    , devices_(std::move(devices)) {
    if (!devices_.hasCamera)
        devices_.hasCamera = &PermissionHandlerPlugin::hasSystemCamera;
    if (!devices_.hasPositionSource)
        devices_.hasPositionSource = &GeolocationPlugin::hasSystemSource;
}

bool PermissionHandlerPlugin::hasSystemCamera() {
    const QDir devices(u"/dev"_s);
    // Each /dev/video* node is tried in turn, and the first capture-capable one is enough.
    for (const QString& name : devices.entryList({u"video*"_s}, QDir::System | QDir::Files)) {
        const int fd =
            ::open(QFile::encodeName(devices.filePath(name)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // A node this process cannot open is skipped.
        if (fd < 0)
            continue; // not ours to open: no camera for this app either
        v4l2_capability capability{};
        const bool answered = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
        ::close(fd);
        if (!answered)
            continue;
        // When V4L2_CAP_DEVICE_CAPS is set, device_caps describe this node alone, not the whole
        // device. A node that carries only metadata is therefore not counted as a camera.
        const quint32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                              : capability.capabilities;
        if (caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE))
            return true;
    }
    return false;
}

void PermissionHandlerPlugin::attach(kit::Messenger* messenger) {
    kit::servePluginChannel(messenger, kit::Permissions::kChannel, this, &PermissionHandlerPlugin::handle);
}

QCoro::Task<QVariant> PermissionHandlerPlugin::handle(QString method, QVariant arguments) {
    if (method == "openAppSettings"_L1)
        co_return false; // a desktop has no settings page of its own for an app
    if (method != "request"_L1)
        throw kit::ChannelError(kit::kNotImplemented, method);
    QVariantMap statuses;
    // An empty list answers an empty map, and a repeated name keeps a single entry.
    for (const QString& name : arguments.toMap().value(u"permissions"_s).toStringList()) {
        const auto permission = kit::permissionFromWire(name);
        // One unknown name fails the whole request, and no statuses are returned.
        if (!permission)
            throw kit::ChannelError(u"invalid_argument"_s, u"unknown permission %1"_s.arg(name));
        statuses.insert(name, kit::wireName(status(*permission)));
    }
    co_return statuses;
}

kit::PermissionStatus PermissionHandlerPlugin::status(kit::Permission permission) const {
    switch (permission) {
    case kit::Permission::notification:
        return kit::PermissionStatus::granted;
    case kit::Permission::camera:
        // The camera and location probes run again on every request, so a device plugged in later
        // is seen.
        return devices_.hasCamera() ? kit::PermissionStatus::granted : kit::PermissionStatus::denied;
    case kit::Permission::location:
        return devices_.hasPositionSource() ? kit::PermissionStatus::granted : kit::PermissionStatus::denied;
    }
    // Any value outside the cases above is denied.
    return kit::PermissionStatus::denied;
}

} // namespace plugins

void PermissionHandlerPluginRegister(kit::PluginRegistrar* registrar) {
    auto* plugin = new plugins::PermissionHandlerPlugin({}, registrar->engine());
    plugin->attach(registrar->messenger());
}

void PermissionHandlerPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    PermissionHandlerPluginRegister(kit::registrarFrom(registrar));
}
