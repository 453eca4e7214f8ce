/*
 * Reads the signed-in account from a parsed answer object and writes it back, with the profile
 * read and written as a nested object. Required fields throw JsonReadError through the jsonread
 * helpers. toJson and toString both drop whatsappSupport, and toString also drops the creation
 * date.
 */
#include "domain/user/user.h"

#include "domain/json_read.h"

namespace orvane {

User User::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("user: expected an object, got ") + json.type_name());
    User u;
    u.id = requiredInt(json, "id");
    u.fullName = requiredText(json, "name");
    u.email = optionalText(json, "email");
    u.phoneNumber = requiredText(json, "phone_number");
    // An absent or null "profile" fails here with its own message; any other value that is not an
    // object fails inside UserProfile::fromJson.
    const nlohmann::json* profile = field(json, "profile");
    if (!profile)
        throw JsonReadError("\"profile\": required");
    u.profile = UserProfile::fromJson(*profile);
    u.whatsappSupport = text(json, "whatsapp_support");
    u.createdDate = parseDateTime(text(json, "created_date").toStdString());
    return u;
}

nlohmann::ordered_json User::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["name"] = fullName.toStdString();
    out["email"] = jsonread::textOrNull(email);
    out["phone_number"] = phoneNumber.toStdString();
    out["profile"] = profile.toJson();
    // An unset date is written as JSON null rather than left out, so the key is always present.
    out["created_date"] = createdDate ? nlohmann::ordered_json(jsonread::isoText(*createdDate))
                                      : nlohmann::ordered_json(nullptr);
    return out;
}

QString User::toString() const {
    return QStringLiteral("User(id: %1, fullName: %2, email: %3, phoneNumber: %4, profile: %5)")
        .arg(QString::number(id), fullName, email.value_or(QStringLiteral("null")), phoneNumber,
             profile.toString());
}

} // namespace orvane
