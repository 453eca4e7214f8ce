#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The registration details the sign-in flow collects.
struct UserData {
    QString fullName;
    QString city;
    std::optional<QString> country;
    std::optional<QString> address;
    QString language;
    double latitude = 0;
    double longitude = 0;

    // The fields to change; one left unset keeps its old value.
    struct Changes {
        std::optional<QString> fullName;
        std::optional<QString> city;
        std::optional<QString> country;
        std::optional<QString> address;
        std::optional<QString> language;
        std::optional<double> latitude;
        std::optional<double> longitude;
    };
    UserData copyWith(const Changes& changes) const;

    // "name", "city", "latitude", "longitude", "country", "address" (null when unset), "pf_lang".
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
