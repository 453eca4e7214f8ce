#include "domain/order/order.h"

#include "domain/json_read.h"

namespace orvane {

Order Order::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    Order order;
    if (!objectOrNull(json, "order"))
        return order;
    readScalarFields(order, [&json](std::string_view key) { return field(json, key); });
    if (const auto* destination = optionalList(json, "destination")) {
        for (const auto& element : *destination) {
            if (element.is_number())
                order.destination.append(element.get<double>());
        }
    }
    if (const auto* items = optionalList(json, "items")) {
        order.items.reserve(qsizetype(items->size()));
        for (const auto& element : *items) {
            if (element.is_object())
                order.items.append(OrderItem::fromJson(element));
        }
    }
    return order;
}

Order Order::copyWith(OrderStatus newStatus) const {
    Order copy = *this;
    copy.status = newStatus;
    return copy;
}

bool Order::operator==(const Order& o) const {
    return id == o.id && customerName == o.customerName && userPhone == o.userPhone &&
           destination == o.destination && totalItems == o.totalItems && totalPrice == o.totalPrice &&
           deliveryCost == o.deliveryCost && status == o.status && paid == o.paid &&
           createdAt == o.createdAt && user == o.user && items == o.items;
}

} // namespace orvane
