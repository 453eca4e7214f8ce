#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kit {

class Messenger;

enum class Permission { location, camera, notification };
enum class PermissionStatus { denied, granted, restricted, limited, permanentlyDenied, provisional };

QString wireName(Permission permission);
QString wireName(PermissionStatus status);
std::optional<Permission> permissionFromWire(const QString& name);
std::optional<PermissionStatus> permissionStatusFromWire(const QString& name);

// The platform's permission requests, answered by the permission-handler plug-in. Fails with
// ChannelError when nothing answers or the answer is not a status.
class Permissions {
public:
    static inline const QString kChannel = QStringLiteral("orvane/permission_handler");
    // "request" {permissions: [names]} -> {name: status}
    static QCoro::Task<PermissionStatus> request(Permission permission, Messenger* messenger = nullptr);
    // "openAppSettings" -> whether the system's settings page of the app was opened.
    static QCoro::Task<bool> openAppSettings(Messenger* messenger = nullptr);
};

} // namespace kit
