#include "domain/user/place_info.h"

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

} // namespace orvane
