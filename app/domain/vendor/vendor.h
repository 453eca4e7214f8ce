#pragma once

#include "domain/enums/vendor_type.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The restaurant's profile.
struct Vendor {
    QString name;
    QString image; // address of the cover picture
    QString logo;
    double latitude = 0;
    double longitude = 0;
    QString city;
    qint64 id = 0;
    bool isApproved = false;
    QString vendorLicense; // address of the licence file
    double rewardPercentage = 0;
    std::optional<VendorType> vendorType;
    std::optional<qint64> maxFoodDeliveryDistance;
    std::optional<qint64> maxFoodCarryForwardDistance;
    std::optional<qint64> minOrderPrice;
    std::optional<qint64> deliveryFeeKm;

    // Lenient in most fields (see json_read.h); "vendor_type" must be absent, null or a known
    // integer id. Throws JsonReadError otherwise.
    static Vendor fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
    // The one the vendor state starts from: nothing set, city "kabul".
    static Vendor empty();

    // The fields a copy may change; one left unset keeps its old value, so a copy never clears an
    // optional number or the type. Image, logo, id, approval and licence are always kept.
    struct Changes {
        std::optional<QString> name;
        std::optional<double> latitude;
        std::optional<double> longitude;
        std::optional<VendorType> vendorType;
        std::optional<qint64> maxFoodDeliveryDistance;
        std::optional<qint64> maxFoodCarryForwardDistance;
        std::optional<qint64> minOrderPrice;
        std::optional<qint64> deliveryFeeKm;
        std::optional<QString> city;
        std::optional<double> rewardPercentage;
    };
    Vendor copyWith(const Changes& changes) const;

    // Every field but the city.
    bool operator==(const Vendor& other) const;
};

} // namespace orvane
