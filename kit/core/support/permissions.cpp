/*
 * Maps permissions and their statuses to and from wire names through two fixed tables. It asks the
 * permission channel about one permission per call. The answer is a map from permission name to
 * status name. An absent or unknown status raises invalid_answer instead of being guessed.
 */
#include "kit/core/support/permissions.h"

#include "kit/core/engine/channels.h"
#include "kit/core/support/wire_names.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

// These tables drive both directions of the lookup, so a pair added here becomes both sendable and
// readable.
constexpr std::array kPermissions{
    std::pair{Permission::location, "location"},
    std::pair{Permission::camera, "camera"},
    std::pair{Permission::notification, "notification"},
};
constexpr std::array kStatuses{
    std::pair{PermissionStatus::denied, "denied"},
    std::pair{PermissionStatus::granted, "granted"},
    std::pair{PermissionStatus::restricted, "restricted"},
    std::pair{PermissionStatus::limited, "limited"},
    std::pair{PermissionStatus::permanentlyDenied, "permanentlyDenied"},
    std::pair{PermissionStatus::provisional, "provisional"},
};

} // namespace

QString wireName(Permission permission) {
    return wireNameIn(kPermissions, permission);
}

QString wireName(PermissionStatus status) {
    return wireNameIn(kStatuses, status);
}

std::optional<Permission> permissionFromWire(const QString& name) {
    return wireValueIn<Permission>(kPermissions, name);
}

std::optional<PermissionStatus> permissionStatusFromWire(const QString& name) {
    return wireValueIn<PermissionStatus>(kStatuses, name);
}

QCoro::Task<PermissionStatus> Permissions::request(Permission permission, Messenger* messenger) {
    const QString name = wireName(permission);
    QVariantMap arguments;
    arguments.insert(u"permissions"_s, QStringList{name});
    const QVariant answer = co_await MethodChannel(kChannel, messenger).invokeMethod(u"request"_s, arguments);
    // A missing key gives empty text, which matches no status. For example, an answer of
    // {"camera":"granted"} to a location request throws.
    const auto status = permissionStatusFromWire(answer.toMap().value(name).toString());
    if (!status)
        throw ChannelError(u"invalid_answer"_s, u"no status for permission %1"_s.arg(name));
    co_return *status;
}

QCoro::Task<bool> Permissions::openAppSettings(Messenger* messenger) {
    const QVariant answer = co_await MethodChannel(kChannel, messenger).invokeMethod(u"openAppSettings"_s);
    // Any answer that does not convert to true, including no value at all, counts as not opened.
    co_return answer.toBool();
}

} // namespace kit
