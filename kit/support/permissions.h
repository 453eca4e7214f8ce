#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kit {

class Messenger;

enum class Permission { Camera, Notification, Location };
enum class PermissionStatus { Granted, Denied, PermanentlyDenied, Restricted, Limited, Provisional };

// The app side of the permission-handler plug-in.
class Permissions {
public:
    static inline const QString kChannel = QStringLiteral("orvane/permission_handler");

    // Asks for permission and gives the answer. Throws ChannelError when nothing serves the channel.
    static QCoro::Task<PermissionStatus> request(Permission permission, Messenger* messenger = nullptr);
    // Opens the system settings page of the app; true when it was opened.
    static QCoro::Task<bool> openAppSettings(Messenger* messenger = nullptr);

    static QString wireName(Permission permission);
    static PermissionStatus statusFromWire(const QString& name);
};

} // namespace kit
