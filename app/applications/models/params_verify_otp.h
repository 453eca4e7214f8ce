#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// The body of the sign-up code check.
struct ParamsVerifyOtp {
    QString phone;
    qint64 otp = 0;

    nlohmann::ordered_json toJson() const {
        nlohmann::ordered_json out;
        out["phone_number"] = phone.toStdString();
        out["otp"] = otp;
        return out;
    }
};

} // namespace orvane
