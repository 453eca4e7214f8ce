/*
 * Writes a place as an ordered JSON object and as one display line; no reader is defined here.
 */
#include "domain/user/place_info.h"

#include "domain/json_read.h"

namespace orvane {

nlohmann::ordered_json PlaceInfo::toJson() const {
    nlohmann::ordered_json out;
    out["country"] = country.toStdString();
    out["state"] = state.toStdString();
    out["city"] = city.toStdString();
    out["lat"] = lat;
    out["lng"] = lng;
    out["address"] = address.toStdString();
    return out;
}

QString PlaceInfo::toString() const {
    // The address comes first and the country last, the reverse of the JSON order, with both
    // coordinates in parentheses.
    return QStringLiteral("%1, %2, %3, %4 (%5, %6)")
        .arg(address, city, state, country, jsonread::realText(lat), jsonread::realText(lng));
}

} // namespace orvane
