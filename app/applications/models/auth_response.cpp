/*
 * Reads the phone step's answer from the service's JSON and writes it back out. fromJson looks for
 * "type" and toJson writes "authType", so the writer's output does not read back.
 */
#include "applications/models/auth_response.h"

#include "domain/json_read.h"

namespace orvane {

AuthResponse AuthResponse::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("phone step: expected an object, got ") + json.type_name());
    AuthResponse r;
    r.message = requiredText(json, "message");
    try {
        // fromString throws std::invalid_argument for an unknown name. It is rethrown here as
        // JsonReadError with the same text, the same kind of failure the missing-field checks
        // throw.
        r.authType = AuthTypeExtension::fromString(requiredText(json, "type"));
    } catch (const std::invalid_argument& e) {
        throw JsonReadError(e.what()); // "Unknown AuthType: ..."
    }
    return r;
}

nlohmann::ordered_json AuthResponse::toJson() const {
    nlohmann::ordered_json out;
    out["message"] = message.toStdString();
    out["authType"] = AuthTypeExtension::wireName(authType).toStdString();
    return out;
}

} // namespace orvane
