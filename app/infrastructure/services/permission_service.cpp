/*
 * Requests the location, camera and notification permissions in that order, awaiting each before
 * the next starts, and collects the statuses into a map that is logged as one line. Location goes
 * through the geolocation checks and counts as granted only when the permission is held and the
 * location service is on. The other two go straight to the platform request. An exception in any
 * step is caught, logged with its text and answered as denied, so requestAllPermissions does not
 * throw for those steps.
 */
#include "infrastructure/services/permission_service.h"

#include "infrastructure/services/logger_service.h"

#include <kit/core/support/error_text.h>
#include <kit/core/support/geolocation.h>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// instance() creates the logger on first use, so this reference does not depend on another static
// being ready first.
LoggerService& PermissionService::logger_ = LoggerService::instance();

QCoro::Task<PermissionService::Statuses> PermissionService::requestAllPermissions() {
    Statuses statuses;
    statuses.insert(kit::Permission::location, co_await requestLocation());
    statuses.insert(kit::Permission::camera,
                    co_await requestFromPlatform(kit::Permission::camera, u"Camera"_s));
    statuses.insert(kit::Permission::notification,
                    co_await requestFromPlatform(kit::Permission::notification, u"Notification"_s));
    logger_.info(u"All permissions requested: "_s + describe(statuses));
    co_return statuses;
}

QString PermissionService::describe(const Statuses& statuses) {
    QStringList parts;
    // QMap iterates in key order, so the parts follow the order of kit::Permission values, not the
    // request order.
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        parts << kit::wireName(it.key()) + u": "_s + kit::wireName(it.value());
    return u"{"_s + parts.join(u", "_s) + u"}"_s;
}

QCoro::Task<kit::PermissionStatus> PermissionService::requestLocation() {
    std::exception_ptr failure;
    try {
        using kit::LocationPermission;
        LocationPermission permission = co_await kit::Geolocation::checkPermission();
        // Only a plain denial prompts again. A deniedForever result, whether found at the check or
        // returned by the prompt, is never asked again and maps to permanentlyDenied.
        if (permission == LocationPermission::denied) {
            permission = co_await kit::Geolocation::requestPermission();
            if (permission == LocationPermission::denied) {
                logger_.warning(u"Location permission denied"_s);
                co_return kit::PermissionStatus::denied;
            }
        }
        if (permission == LocationPermission::deniedForever) {
            logger_.warning(u"Location permission permanently denied"_s);
            co_return kit::PermissionStatus::permanentlyDenied;
        }
        // Awaited outside the condition: GCC 12 never frees a coroutine frame that awaits in one.
        const bool serviceEnabled = co_await kit::Geolocation::isLocationServiceEnabled();
        // A held permission with the location service off still answers denied.
        if (serviceEnabled) {
            logger_.info(u"Location service is enabled"_s);
            co_return kit::PermissionStatus::granted;
        }
        logger_.warning(u"Location service is disabled"_s);
        co_return kit::PermissionStatus::denied;
    } catch (...) {
        // The failure is kept and logged after the try, then answered as denied, the same as a
        // refused permission.
        failure = std::current_exception();
    }
    logger_.error(u"Location permission request failed"_s, kit::errorText(failure));
    co_return kit::PermissionStatus::denied;
}

QCoro::Task<kit::PermissionStatus> PermissionService::requestFromPlatform(kit::Permission permission,
                                                                          QString label) {
    std::exception_ptr failure;
    try {
        // The platform's status is passed through unchanged, and the label only names it in the
        // log.
        const kit::PermissionStatus status = co_await kit::Permissions::request(permission);
        logger_.info(label + u" permission status: "_s + kit::wireName(status));
        co_return status;
    } catch (...) {
        failure = std::current_exception();
    }
    logger_.error(label + u" permission request failed"_s, kit::errorText(failure));
    co_return kit::PermissionStatus::denied;
}

} // namespace orvane
