#pragma once

#include "domain/user/user_profile.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The signed-in account.
struct User {
    qint64 id = 0;
    QString fullName;
    std::optional<QString> email;
    QString phoneNumber;
    UserProfile profile;
    QString whatsappSupport; // the service's support number on a messaging app
    std::optional<QDateTime> createdDate;

    // "id" a required integer, "name" and "phone_number" required text, "profile" a required object;
    // a "created_date" that is no date gives none. Throws JsonReadError otherwise.
    static User fromJson(const nlohmann::json& json);
    // Without "whatsapp_support".
    nlohmann::ordered_json toJson() const;
    QString toString() const;
    bool operator==(const User&) const = default;
};

} // namespace orvane
