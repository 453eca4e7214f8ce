#pragma once

#include "domain/user/place_info.h"

#include <QString>

#include <optional>

namespace orvane {

// Progress of the location holder's last step.
enum class MapStatus { loading, error, succeeded, idle };

QString mapStatusName(MapStatus status); // "loading", ...

// Where the vendor is, as the location holder publishes it. No value equality on purpose: every
// publication reaches the observers, a repeated error too.
struct MapState {
    std::optional<PlaceInfo> place; // the last place found, by position or by search
    MapStatus status = MapStatus::idle;
    QString error; // the message of the last failure; a later success leaves it
    bool permissionGranted = false;

    // The same state at another status; the caller then changes the fields its step names.
    MapState copyWith(MapStatus newStatus) const;

    // "MapState(place: ..., status: MapStatus.idle, error: ...)"
    QString toString() const;
};

} // namespace orvane
