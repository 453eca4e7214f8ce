#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// One of the vendor's carriers.
struct Employee {
    qint64 id = 0;
    std::optional<bool> isActive;
    bool isOnline = false;      // live tracking on
    QList<double> lastLocation; // [latitude, longitude] when known
    qint64 vendor = 0;
    qint64 user = 0;
    QString image;
    QString phoneNumber;
    QString name;

    // "id" must be a JSON integer; every other field has its own JSON type or is absent. Throws
    // JsonReadError otherwise.
    static Employee fromJson(const nlohmann::json& json);

    // Live tracking and the position take no part: they change while the carrier drives.
    bool operator==(const Employee& other) const;
    // Every field, live tracking and position included.
    bool sameInEveryField(const Employee& other) const;
};

} // namespace orvane
