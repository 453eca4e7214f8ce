#pragma once

#include "applications/models/user_data.h"
#include "domain/enums/auth_type.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace orvane {

// Everything the sign-in flow collects. The details are shared and compare by identity: two
// parameter sets with equal details in different UserData values are not equal.
struct ParamsRegister {
    QString phoneNumber; // international form
    qint64 otp = 0;      // the typed code
    std::optional<AuthType> type;
    std::shared_ptr<const UserData> userData;

    // Empty number, code 0, no type, details with language "fa" and nothing else.
    static ParamsRegister init();

    struct Changes {
        std::optional<QString> phoneNumber;
        std::optional<qint64> otp;
        std::optional<AuthType> type;
        std::shared_ptr<const UserData> userData;
    };
    ParamsRegister copyWith(const Changes& changes) const;

    // The completion request's body: "phone_number", "otp", "type" (null when unset), "user_data",
    // "role" 1.
    nlohmann::ordered_json toJson() const;
    bool operator==(const ParamsRegister& other) const {
        return phoneNumber == other.phoneNumber && otp == other.otp && type == other.type &&
               userData == other.userData;
    }
};

} // namespace orvane
