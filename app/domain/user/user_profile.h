#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The account's profile. Every field is text, the coordinates too.
struct UserProfile {
    std::optional<QString> picture; // address of the picture
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> address;
    std::optional<QString> latitude;
    std::optional<QString> longitude;

    // Each field optional text: a coordinate sent as a JSON number throws JsonReadError.
    static UserProfile fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
    QString toString() const; // the country is left out
    bool operator==(const UserProfile&) const = default;
};

} // namespace orvane
