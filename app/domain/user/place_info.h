#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// A geocoded place; only the geocoding repository makes them.
struct PlaceInfo {
    QString country;
    QString state; // the region or province
    QString city;
    double lat = 0;
    double lng = 0;
    QString address; // the place's full name

    nlohmann::ordered_json toJson() const;
    QString toString() const;
    bool operator==(const PlaceInfo&) const = default;
};

} // namespace orvane
