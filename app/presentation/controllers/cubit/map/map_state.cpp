/*
 * Builds the map state's readable text and its copy at a new status; an absent place prints as
 * null.
 */
#include "presentation/controllers/cubit/map/map_state.h"

#include "presentation/utils/extensions/formatting.h"

namespace orvane {

namespace {

QString placeText(const std::optional<PlaceInfo>& place) {
    if (!place)
        return QStringLiteral("null");
    return QStringLiteral("PlaceInfo(country: %1, state: %2, city: %3, lat: %4, lng: %5, address: %6)")
        .arg(place->country, place->state, place->city, Formatting::shortestDecimal(place->lat),
             Formatting::shortestDecimal(place->lng), place->address);
}

} // namespace

QString mapStatusName(MapStatus status) {
    switch (status) {
    case MapStatus::loading:
        return QStringLiteral("loading");
    case MapStatus::error:
        return QStringLiteral("error");
    case MapStatus::succeeded:
        return QStringLiteral("succeeded");
    // idle leaves the switch instead of returning, so a value outside the enumeration also ends at
    // the "idle" return below.
    case MapStatus::idle:
        break;
    }
    return QStringLiteral("idle");
}

MapState MapState::copyWith(MapStatus newStatus) const {
    MapState next = *this;
    next.status = newStatus;
    return next;
}

QString MapState::toString() const {
    // The error is appended as it is, so an empty error prints nothing after "error: ".
    return QStringLiteral("MapState(place: ") + placeText(place) + QStringLiteral(", status: MapStatus.") +
           mapStatusName(status) + QStringLiteral(", error: ") + error + QLatin1Char(')');
}

} // namespace orvane
