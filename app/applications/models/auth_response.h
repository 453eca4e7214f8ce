#pragma once

#include "domain/enums/auth_type.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// The answer to the phone step.
struct AuthResponse {
    QString message;
    AuthType authType = AuthType::newUser;

    // "message" and "type" required text; an unknown type throws std::invalid_argument.
    static AuthResponse fromJson(const nlohmann::json& json);
    // Written under "authType", not the reader's "type".
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
