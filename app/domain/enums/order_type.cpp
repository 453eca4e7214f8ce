/*
 * Reads how an order is paid. The reading never fails, because any unknown or empty text gives
 * idle.
 */
#include "domain/enums/order_type.h"

namespace orvane::OrderTypeEx {

OrderType fromString(const QString& text) {
    return text == QLatin1String("dirid_payment") ? OrderType::diridPayment : OrderType::idle;
}

OrderType fromUtf8(std::string_view text) {
    return text == "dirid_payment" ? OrderType::diridPayment : OrderType::idle;
}

} // namespace orvane::OrderTypeEx
