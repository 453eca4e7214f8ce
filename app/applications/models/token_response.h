#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// The token pair of a completed sign-in, with the account id. Never printed.
struct TokenResponse {
    qint64 id = 0;
    QString accessToken;
    QString refreshToken;

    // "id" a required integer, "access" and "refresh" required text.
    static TokenResponse fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
