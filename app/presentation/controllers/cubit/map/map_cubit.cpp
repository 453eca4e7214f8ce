/*
 * Runs the location flow: the constructor starts the permission check, and when permission is
 * granted that check launches the place lookup from the current position; search looks places up
 * from a text. Each step first publishes loading and ends in idle, succeeded or error, and
 * publishError sets the error status and the message together. The permission flow guards itself
 * with a QPointer because the permission belongs to the machine, while the lookup and search use
 * the account guard. Search answers are also checked against a generation counter, which
 * clearAccount advances as well.
 */
#include "presentation/controllers/cubit/map/map_cubit.h"

#include "applications/repositories/repo_map.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/error_text.h>
#include <kit/core/support/geolocation.h>

#include <QPointer>

namespace orvane {

namespace {

// Passed with high accuracy to the position request as its distance filter in metres.
constexpr int kDistanceFilterMetres = 10;

} // namespace

MapCubit::MapCubit(RepoMap& repository, QObject* parent)
    : kit::Cubit<MapState>(MapState{}, parent)
    , repository_(repository)
    , logger_(LoggerService::instance()) {
    logger_.info(QStringLiteral("MapCubit: asking for the location permission"));
    kit::detach(requestLocationPermission()); // runs on by itself and handles its own failures
}

void MapCubit::publishError(const QString& message) {
    // Status and message go out in one publication, so observers never see the error status
    // without its text.
    MapState next = state().copyWith(MapStatus::error);
    next.error = message;
    publish(std::move(next));
}

QCoro::Task<> MapCubit::requestLocationPermission() {
    using kit::Geolocation;
    using kit::LocationPermission;
    // A QPointer only turns null when the object is destroyed, so clearAccount does not stop this
    // flow.
    QPointer<MapCubit> self(this); // the machine's permission, not the account's
    publish(state().copyWith(MapStatus::loading));
    try {
        bool serviceOn = co_await Geolocation::isLocationServiceEnabled();
        if (!self)
            co_return;
        // A disabled service gets one request to turn it on; if it stays off, the flow ends with
        // the services-disabled message.
        if (!serviceOn) {
            logger_.warning(QStringLiteral("Location service is off; asking to turn it on"));
            serviceOn = co_await Geolocation::requestLocationService();
            if (!self)
                co_return;
        }
        if (!serviceOn) {
            logger_.warning(QStringLiteral("Location service stays off"));
            publishError(AppStrings::locationServicesDisabled());
            co_return;
        }
        LocationPermission permission = co_await Geolocation::checkPermission();
        if (!self)
            co_return;
        // Only plain denied is asked again; deniedForever is not requested and leads straight to
        // the settings message.
        if (permission == LocationPermission::denied) {
            logger_.debug(QStringLiteral("Location permission denied; asking for it"));
            permission = co_await Geolocation::requestPermission();
            if (!self)
                co_return;
        }
        if (permission == LocationPermission::denied || permission == LocationPermission::deniedForever) {
            const bool forGood = permission == LocationPermission::deniedForever;
            logger_.warning(forGood ? QStringLiteral("Location permission denied for good")
                                    : QStringLiteral("Location permission denied"));
            MapState next = state().copyWith(MapStatus::error);
            next.permissionGranted = false;
            next.error =
                forGood ? AppStrings::locationEnableInSettings() : AppStrings::locationPermissionDenied();
            publish(std::move(next));
            co_return;
        }
        logger_.info(QStringLiteral("Location permission granted"));
        MapState granted = state().copyWith(MapStatus::idle);
        granted.permissionGranted = true;
        publish(std::move(granted));
        kit::detach(fetchPlaceInfo()); // not waited for; it publishes its own outcome
    } catch (...) {
        if (!self)
            co_return;
        // The failure is logged with its text, but the vendor is shown a fixed message.
        logger_.error(QStringLiteral("Location request failed"), kit::errorText(std::current_exception()));
        publishError(AppStrings::errorLocationRequestFailed());
    }
}

QCoro::Task<> MapCubit::fetchPlaceInfo() {
    const SameAccount self(this);
    publish(state().copyWith(MapStatus::loading));
    try {
        const kit::Position position =
            co_await kit::Geolocation::currentPosition(kit::LocationAccuracy::high, kDistanceFilterMetres);
        if (!self)
            co_return;
        logger_.debug(QStringLiteral("Position read; looking up its place"));
        PlaceInfo place = co_await repository_.fetchPlace(position.latitude, position.longitude);
        if (!self)
            co_return;
        logger_.info(QStringLiteral("Place found: ") + place.city);
        MapState next = state().copyWith(MapStatus::succeeded);
        next.place = std::move(place);
        publish(std::move(next));
    } catch (...) {
        if (!self)
            co_return;
        const QString text = kit::errorText(std::current_exception());
        logger_.error(QStringLiteral("Place lookup failed"), text);
        // Unlike the permission flow, this shows the raw error text to the vendor.
        publishError(text);
    }
}

QCoro::Task<> MapCubit::search(QString query) {
    const SameAccount self(this);
    // Example: searches A then B take generations 1 and 2; if A answers after B started, 1 differs
    // from 2 and A's answer is dropped.
    const quint64 generation = ++searchGeneration_;
    publish(state().copyWith(MapStatus::loading));
    try {
        auto found = co_await repository_.searchPlace(query);
        if (!self || generation != searchGeneration_)
            co_return;
        logger_.debug(found ? QStringLiteral("Search found a place")
                            : QStringLiteral("Search found nothing"));
        MapState next = state().copyWith(MapStatus::succeeded);
        if (found) // nothing found keeps the place found before
            next.place = std::move(*found);
        publish(std::move(next));
    } catch (...) {
        if (!self || generation != searchGeneration_)
            co_return;
        const QString text = kit::errorText(std::current_exception());
        logger_.error(QStringLiteral("Place search failed"), text);
        publishError(text);
    }
}

void MapCubit::clearAccount() {
    endAccount();
    // Advancing the generation makes any search still running fail its generation check as well.
    ++searchGeneration_;
    // The permission is the machine's: it stays.
    MapState next;
    next.permissionGranted = state().permissionGranted;
    publish(std::move(next));
}

} // namespace orvane
