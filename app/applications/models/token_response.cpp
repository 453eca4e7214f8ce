/*
 * Reads and writes the token pair and the account id of a completed sign-in. The writer uses the
 * same three keys the reader requires.
 */
#include "applications/models/token_response.h"

#include "domain/json_read.h"

namespace orvane {

TokenResponse TokenResponse::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    // Anything other than an object fails at once, naming the JSON type found, before any field is
    // looked up.
    if (!json.is_object())
        throw JsonReadError(std::string("token pair: expected an object, got ") + json.type_name());
    TokenResponse r;
    r.id = requiredInt(json, "id");
    r.accessToken = requiredText(json, "access");
    r.refreshToken = requiredText(json, "refresh");
    return r;
}

nlohmann::ordered_json TokenResponse::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["access"] = accessToken.toStdString();
    out["refresh"] = refreshToken.toStdString();
    return out;
}

} // namespace orvane
