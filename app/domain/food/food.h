#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// A menu item.
struct Food {
    qint64 id = 0;
    QString name;
    double minPrice = 0;
    QList<double> prices;
    qint64 category = 0; // the category's id
    std::optional<QString> description;
    bool isAvailable = false;
    bool isFeatured = false;
    std::optional<QString> image;       // address of the picture
    std::optional<qint64> duration;     // preparation time in minutes
    std::optional<QDateTime> readyTime; // a time of day, on 1 January 1970, local time
    std::optional<QString> categoryName;
    bool isReadyType = false; // ready at readyTime; otherwise it takes duration minutes
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> modifiedAt;
    std::optional<qint64> discount; // the percent of the discount that covers the food

    // What the food form changes. The optional fields keep the old value when none.
    struct Changes {
        QString name;
        QList<double> prices;
        bool isAvailable = false;
        bool isFeatured = false;
        bool isReadyType = false;
        std::optional<qint64> category;
        std::optional<QString> description;
        std::optional<QString> image;
        std::optional<qint64> duration;
        std::optional<QDateTime> readyTime;
    };

    // Throws JsonReadError for a field it cannot accept: a price must be a finite JSON number.
    static Food fromJson(const nlohmann::json& json);
    // The food form's fields, in the order the service's form expects; "prices" as one text.
    nlohmann::ordered_json toJson() const;
    Food copyWith(const Changes& changes) const;

    bool operator==(const Food&) const = default;
};

// A price the vendor typed: a finite decimal number, blanks around it ignored, a sign, a point and
// an exponent allowed. "nan", "inf", hex floats and texts that only begin with a number are none.
std::optional<double> parsePrice(const QString& text);

// The printed form of a list of prices: "[100.0, 150.5]".
QString pricesText(const QList<double>& prices);

} // namespace orvane
