#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// A geocoded place: made by the geocoding repository, kept by the location holder.
struct PlaceInfo {
    QString country;
    QString state; // the region or province
    QString city;
    double lat = 0.0;
    double lng = 0.0;
    QString address; // the place's full name

    // "country", "state", "city", "lat", "lng", "address", in this order; coordinates as reals.
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool operator==(const PlaceInfo&) const = default;
};

} // namespace orvane
