/*
 * Answers whether an order id is among the listed results by scanning them, and gives a copy of
 * the state without its date range.
 */
#include "presentation/controllers/cubit/order/order_state.h"

#include <algorithm>

namespace orvane {

bool OrderState::isListed(qint64 orderId) const {
    return std::any_of(orders.results.cbegin(), orders.results.cend(),
                       [orderId](const Order& order) { return order.id == orderId; });
}

OrderState OrderState::clearDateFilter() const {
    // The state it is called on keeps its range; only the returned copy loses both ends.
    OrderState copy = *this;
    copy.from.reset();
    copy.to.reset();
    return copy;
}

} // namespace orvane
