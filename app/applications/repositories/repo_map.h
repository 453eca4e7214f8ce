#pragma once

#include "domain/user/place_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

// Positions to places and search texts to places, through the outside geocoding service. Every
// operation fails with an AppException holding the translated text to show.
class RepoMap {
public:
    virtual ~RepoMap() = default;

    // The place at the position; also remembers the position's geohash and city in the
    // preferences, written before the place is handed back.
    virtual QCoro::Task<PlaceInfo> fetchPlace(double latitude, double longitude) = 0;
    // The best place for the text; none when the service finds nothing.
    virtual QCoro::Task<std::optional<PlaceInfo>> searchPlace(QString query) = 0;
};

} // namespace orvane
