#include "domain/enums/order_status.h"

#include "domain/json_read.h"

#include <kit/core/l10n/localization.h>

namespace orvane::OrderStatusEx {

QString wireName(OrderStatus status) {
    switch (status) {
    case OrderStatus::wait:
        return QStringLiteral("waiting");
    case OrderStatus::preparing:
        return QStringLiteral("preparing");
    case OrderStatus::delivered:
        return QStringLiteral("delivered");
    case OrderStatus::carrying:
        return QStringLiteral("carrying");
    case OrderStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

OrderStatus fromString(const QString& text) {
    for (OrderStatus status : kAll) {
        if (wireName(status) == text)
            return status;
    }
    // The name comes from the service: only its start goes into the message.
    throw JsonReadError("Unknown Order Status: " + jsonread::describe(text.toStdString()));
}

OrderStatus fromUtf8(std::string_view text) {
    // By kAll's order.
    static constexpr std::array<std::string_view, kAll.size()> kWireNames{"waiting", "preparing", "delivered",
                                                                          "carrying", "cancelled"};
    for (size_t i = 0; i < kAll.size(); ++i) {
        if (kWireNames[i] == text)
            return kAll[i];
    }
    // Refused in the words of the text reader.
    return fromString(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

QString toLongString(OrderStatus status) {
    return kit::tr(QStringLiteral("order_status.") + wireName(status));
}

} // namespace orvane::OrderStatusEx
