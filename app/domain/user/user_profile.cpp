/*
 * Reads and writes the account profile, whose fields are all optional text, and renders it as one
 * line of text. An unset value becomes JSON null in toJson and the word null in toString.
 */
#include "domain/user/user_profile.h"

#include "domain/json_read.h"

namespace orvane {

namespace {

// An unset field shows as the word null, the same way User::toString prints a missing email.
QString shown(const std::optional<QString>& value) {
    return value.value_or(QStringLiteral("null"));
}

} // namespace

UserProfile UserProfile::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    // A profile that is not an object, null included, is refused rather than read with every field
    // unset.
    if (!json.is_object())
        throw JsonReadError(std::string("profile: expected an object, got ") + json.type_name());
    UserProfile p;
    p.picture = optionalText(json, "picture");
    p.city = optionalText(json, "city");
    p.country = optionalText(json, "country");
    p.address = optionalText(json, "address");
    p.latitude = optionalText(json, "latitude");
    p.longitude = optionalText(json, "longitude");
    return p;
}

nlohmann::ordered_json UserProfile::toJson() const {
    using jsonread::textOrNull;
    nlohmann::ordered_json out;
    out["picture"] = textOrNull(picture);
    out["city"] = textOrNull(city);
    out["country"] = textOrNull(country);
    out["address"] = textOrNull(address);
    out["latitude"] = textOrNull(latitude);
    out["longitude"] = textOrNull(longitude);
    return out;
}

QString UserProfile::toString() const {
    return QStringLiteral("UserProfile(picture: ") + shown(picture) + QStringLiteral(", city: ") +
           shown(city) + QStringLiteral(", address: ") + shown(address) + QStringLiteral(", latitude: ") +
           shown(latitude) + QStringLiteral(", longitude: ") + shown(longitude) + QLatin1Char(')');
}

} // namespace orvane
