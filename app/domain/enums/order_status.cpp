#include "domain/enums/order_status.h"

#include "domain/json_read.h"

#include <kit/core/l10n/localization.h>

namespace orvane::OrderStatusEx {

namespace {

// The one list of the wire names.
constexpr std::string_view wireBytes(OrderStatus status) {
    switch (status) {
    case OrderStatus::wait:
        return "waiting";
    case OrderStatus::preparing:
        return "preparing";
    case OrderStatus::delivered:
        return "delivered";
    case OrderStatus::carrying:
        return "carrying";
    case OrderStatus::cancelled:
        return "cancelled";
    }
    return {};
}

} // namespace

QString wireName(OrderStatus status) {
    const std::string_view name = wireBytes(status);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

OrderStatus fromString(const QString& text) {
    for (OrderStatus status : kAll) {
        const std::string_view name = wireBytes(status);
        if (text == QLatin1StringView(name.data(), qsizetype(name.size())))
            return status;
    }
    // The name comes from the service: only its start goes into the message.
    throw JsonReadError("Unknown Order Status: " + jsonread::describe(text.toStdString()));
}

OrderStatus fromUtf8(std::string_view text) {
    for (OrderStatus status : kAll) {
        if (wireBytes(status) == text)
            return status;
    }
    // Refused in the words of the text reader.
    return fromString(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

QString toLongString(OrderStatus status) {
    return kit::tr(QStringLiteral("order_status.") + wireName(status));
}

} // namespace orvane::OrderStatusEx
