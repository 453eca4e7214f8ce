#pragma once

#include "router.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <optional>

namespace fake {

// Small readers over the store's JSON records, shared by the endpoint groups.

inline qint64 idOf(const QJsonValue& value) {
    return value.toObject().value(QStringLiteral("id")).toInteger(-1);
}

inline qsizetype indexOfId(const QJsonArray& list, qint64 id) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (idOf(list[i]) == id)
            return i;
    }
    return -1;
}

// A JSON integer (a number without fraction, in the range a double holds exactly).
inline std::optional<qint64> jsonInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9e15)
        return std::nullopt;
    return qint64(number);
}

// The service's answer to a field it refuses: {"field": ["message"]} with 400.
inline Reply invalidField(const QString& field, const QString& message) {
    return Reply::json(QJsonObject{{field, QJsonArray{message}}}, 400);
}

inline Reply noContent() {
    Reply reply;
    reply.status = 204;
    return reply;
}

} // namespace fake
