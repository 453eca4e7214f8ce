#include "domain/enums/order_type.h"

namespace orvane::OrderTypeEx {

OrderType fromString(const QString& text) {
    return text == QLatin1String("dirid_payment") ? OrderType::diridPayment : OrderType::idle;
}

} // namespace orvane::OrderTypeEx
