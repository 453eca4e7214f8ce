#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace orvane {

// How many of the vendor's carriers are busy and how many free right now.
struct EmployeeStatus {
    qint64 busyCarriers = 0;
    qint64 freeCarriers = 0;

    // Read from the carrier list's answer object. Throws JsonReadError for a count that is not a
    // JSON integer.
    static EmployeeStatus fromJson(const nlohmann::json& json);
    bool operator==(const EmployeeStatus&) const = default;
};

} // namespace orvane
