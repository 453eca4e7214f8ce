#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// A food that may be raffled. No value equality.
struct LottaryFood {
    qint64 id = 0;
    QString name;
    std::optional<QString> image;
    QList<double> prices;

    // A JSON null gives the empty food. Throws JsonReadError for a field of another JSON type or a
    // price that is not a number.
    static LottaryFood fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
