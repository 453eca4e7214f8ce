#pragma once

#include "domain/enums/auth_type.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// The answer to the phone step.
struct AuthResponse {
    QString message;
    AuthType authType = AuthType::newUser;

    // "message" and "type" required text, the type a wire name; JsonReadError otherwise (for an
    // unknown type with the message "Unknown AuthType: <text>").
    static AuthResponse fromJson(const nlohmann::json& json);
    // Written under "authType", not the reader's "type".
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
