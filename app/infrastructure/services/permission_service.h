#pragma once

#include <kit/core/support/permissions.h>

#include <QCoro/QCoroTask>
#include <QMap>

namespace orvane {

class LoggerService;

// Asks for the location, camera and notification permissions, one after another. Never fails: a
// step that fails is logged and counts as denied.
class PermissionService {
public:
    using Statuses = QMap<kit::Permission, kit::PermissionStatus>;

    static QCoro::Task<Statuses> requestAllPermissions();
    // "{location: granted, camera: denied, ...}"
    static QString describe(const Statuses& statuses);

private:
    static QCoro::Task<kit::PermissionStatus> requestLocation();
    static QCoro::Task<kit::PermissionStatus> requestFromPlatform(kit::Permission permission, QString label);

    static LoggerService& logger_;
};

} // namespace orvane
