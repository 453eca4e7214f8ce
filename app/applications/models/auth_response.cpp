#include "applications/models/auth_response.h"

#include "domain/json_read.h"

namespace orvane {

AuthResponse AuthResponse::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("phone step: expected an object, got ") + json.type_name());
    AuthResponse r;
    r.message = requiredText(json, "message");
    r.authType = AuthTypeExtension::fromString(requiredText(json, "type"));
    return r;
}

nlohmann::ordered_json AuthResponse::toJson() const {
    nlohmann::ordered_json out;
    out["message"] = message.toStdString();
    out["authType"] = AuthTypeExtension::wireName(authType).toStdString();
    return out;
}

} // namespace orvane
