/*
 * Translates permissions and permission statuses to and from the strings used on the permission
 * channel, and sends the "request" and "openAppSettings" calls over it. request passes the wire
 * name under "permission" and maps the string answer back to a status.
 */
#include "kit/support/permissions.h"

#include "kit/engine/channels.h"

#include <QVariantMap>

namespace kit {

QString Permissions::wireName(Permission permission) {
    switch (permission) {
    case Permission::Camera:
        return QStringLiteral("camera");
    case Permission::Notification:
        return QStringLiteral("notification");
    case Permission::Location:
        return QStringLiteral("location");
    }
    // Reached only for a value outside the enum's three members.
    return {};
}

PermissionStatus Permissions::statusFromWire(const QString& name) {
    if (name == QLatin1String("granted"))
        return PermissionStatus::Granted;
    if (name == QLatin1String("permanentlyDenied"))
        return PermissionStatus::PermanentlyDenied;
    if (name == QLatin1String("restricted"))
        return PermissionStatus::Restricted;
    if (name == QLatin1String("limited"))
        return PermissionStatus::Limited;
    if (name == QLatin1String("provisional"))
        return PermissionStatus::Provisional;
    // Any other string maps to Denied, including the empty string a non-string answer turns into.
    return PermissionStatus::Denied;
}

QCoro::Task<PermissionStatus> Permissions::request(Permission permission, Messenger* messenger) {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("permission"), wireName(permission));
    const MethodChannel channel(kChannel, messenger);
    const QVariant answer = co_await channel.invokeMethod(QStringLiteral("request"), arguments);
    co_return statusFromWire(answer.toString());
}

QCoro::Task<bool> Permissions::openAppSettings(Messenger* messenger) {
    const MethodChannel channel(kChannel, messenger);
    const QVariant answer = co_await channel.invokeMethod(QStringLiteral("openAppSettings"));
    // A null or non-boolean answer gives false.
    co_return answer.toBool();
}

} // namespace kit
