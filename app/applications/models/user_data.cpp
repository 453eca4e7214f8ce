/*
 * Changes and serialises the registration details collected at sign-in. ParamsRegister writes them
 * as its "user_data".
 */
#include "applications/models/user_data.h"

#include "domain/json_read.h"

namespace orvane {

UserData UserData::copyWith(const Changes& c) const {
    UserData out = *this;
    out.fullName = c.fullName.value_or(fullName);
    out.city = c.city.value_or(city);
    // Country and address can be set through Changes but never cleared back to none, because an
    // empty change keeps the old value.
    if (c.country)
        out.country = c.country;
    if (c.address)
        out.address = c.address;
    out.language = c.language.value_or(language);
    out.latitude = c.latitude.value_or(latitude);
    out.longitude = c.longitude.value_or(longitude);
    return out;
}

nlohmann::ordered_json UserData::toJson() const {
    using jsonread::textOrNull;
    nlohmann::ordered_json out;
    // The full name goes out under "name", not under its field's name.
    out["name"] = fullName.toStdString();
    out["city"] = city.toStdString();
    out["latitude"] = latitude;
    out["longitude"] = longitude;
    out["country"] = textOrNull(country);
    out["address"] = textOrNull(address);
    out["pf_lang"] = language.toStdString();
    return out;
}

} // namespace orvane
