/*
 * Reads the restaurant profile from an answer that may use either of two names for some fields,
 * writes it back under the first names only, and builds edited copies. fromJson is lenient for
 * most fields but strict on "vendor_type", which must be an integer that VendorType::fromId
 * accepts. copyWith can set any field it covers but never unsets one. Equality compares the type
 * through its Value and leaves the city out.
 */
#include "domain/vendor/vendor.h"

#include "domain/json_read.h"

namespace orvane {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The first key, else the second when the first is absent or null.
std::string_view keyOrFallback(const json& object, std::string_view key, std::string_view fallback) {
    // Only the first key's presence decides. When both keys are absent, the fallback name is
    // returned and is then read as absent.
    return jsonread::field(object, key) ? key : fallback;
}

template <typename T> void keepOr(std::optional<T>& target, const std::optional<T>& change) {
    if (change)
        target = change;
}

} // namespace

Vendor Vendor::fromJson(const json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("vendor: expected an object, got ") + json.type_name());
    Vendor v;
    v.name = text(json, "vendor_name");
    v.image = text(json, "image");
    v.logo = text(json, "logo");
    v.latitude = lenientReal(json, "latitude");
    v.longitude = lenientReal(json, "longitude");
    v.city = text(json, "city");
    // When intOrNone gives no id, the id reads as 0, the same as a default Vendor.
    v.id = intOrNone(json, "id").value_or(0);
    v.isApproved = lenientFlag(json, keyOrFallback(json, "is_approved", "approved"));
    v.vendorLicense = text(json, keyOrFallback(json, "vendor_license", "vendorLicense"));
    v.rewardPercentage = lenientReal(json, keyOrFallback(json, "reward_percentage", "rewardPercentage"));
    // The integer check is made here, before intOrZero runs, so a real or text value fails with
    // this message.
    if (const auto* type = field(json, "vendor_type")) {
        if (!type->is_number_integer())
            throw JsonReadError(std::string("\"vendor_type\": expected integer, got ") + type->type_name());
        try {
            // An out_of_range from fromId for an unknown id is rethrown as JsonReadError, so
            // callers handle a single failure type.
            v.vendorType = VendorType::fromId(intOrZero(json, "vendor_type"));
        } catch (const std::out_of_range& e) {
            throw JsonReadError(std::string("\"vendor_type\": ") + e.what());
        }
    }
    v.maxFoodDeliveryDistance = intOrNone(json, "mfdd");
    v.maxFoodCarryForwardDistance = intOrNone(json, "mfcfd");
    v.minOrderPrice = intOrNone(json, "min_order_price");
    v.deliveryFeeKm = intOrNone(json, "delivery_fee_km");
    return v;
}

ordered_json Vendor::toJson() const {
    using jsonread::intOrNull;
    ordered_json out;
    out["vendor_name"] = name.toStdString();
    out["image"] = image.toStdString();
    out["logo"] = logo.toStdString();
    out["city"] = city.toStdString();
    out["latitude"] = latitude;
    out["longitude"] = longitude;
    // An unset type is written as null, and fromJson reads null back as unset.
    out["vendor_type"] = vendorType ? ordered_json(vendorType->id()) : ordered_json(nullptr);
    out["mfdd"] = intOrNull(maxFoodDeliveryDistance);
    out["mfcfd"] = intOrNull(maxFoodCarryForwardDistance);
    out["min_order_price"] = intOrNull(minOrderPrice);
    out["delivery_fee_km"] = intOrNull(deliveryFeeKm);
    out["id"] = id;
    out["is_approved"] = isApproved;
    out["vendor_license"] = vendorLicense.toStdString();
    out["reward_percentage"] = rewardPercentage;
    return out;
}

Vendor Vendor::empty() {
    Vendor v;
    v.city = QStringLiteral("kabul");
    return v;
}

Vendor Vendor::copyWith(const Changes& c) const {
    Vendor out = *this;
    out.name = c.name.value_or(name);
    out.latitude = c.latitude.value_or(latitude);
    out.longitude = c.longitude.value_or(longitude);
    keepOr(out.vendorType, c.vendorType);
    keepOr(out.maxFoodDeliveryDistance, c.maxFoodDeliveryDistance);
    keepOr(out.maxFoodCarryForwardDistance, c.maxFoodCarryForwardDistance);
    keepOr(out.minOrderPrice, c.minOrderPrice);
    keepOr(out.deliveryFeeKm, c.deliveryFeeKm);
    out.city = c.city.value_or(city);
    out.rewardPercentage = c.rewardPercentage.value_or(rewardPercentage);
    return out;
}

bool Vendor::operator==(const Vendor& o) const {
    const auto sameType = [](const std::optional<VendorType>& a, const std::optional<VendorType>& b) {
        // Two unset types are equal; an unset type and a set type are not.
        return a.has_value() == b.has_value() && (!a || VendorType::Value(*a) == VendorType::Value(*b));
    };
    // Because the city is left out, Vendor::empty() compares equal to a default Vendor even though
    // its city is "kabul".
    return name == o.name && image == o.image && logo == o.logo && latitude == o.latitude &&
           longitude == o.longitude && id == o.id && isApproved == o.isApproved &&
           vendorLicense == o.vendorLicense && rewardPercentage == o.rewardPercentage &&
           sameType(vendorType, o.vendorType) && maxFoodDeliveryDistance == o.maxFoodDeliveryDistance &&
           maxFoodCarryForwardDistance == o.maxFoodCarryForwardDistance && minOrderPrice == o.minOrderPrice &&
           deliveryFeeKm == o.deliveryFeeKm;
}

} // namespace orvane
