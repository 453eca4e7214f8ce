#include "domain/order/order.h"

#include "domain/json_read.h"

namespace orvane {

Order Order::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    Order order;
    if (!objectOrNull(json, "order"))
        return order;
    order.id = lenientInt(json, "id");
    order.customerName = text(json, "customer_name");
    order.orderType = OrderTypeEx::fromString(text(json, "payment_type", QStringLiteral("idle")));
    order.userPhone = anyAsText(json, "user_phone");
    if (const auto* destination = optionalList(json, "destination")) {
        for (const auto& element : *destination) {
            if (element.is_number())
                order.destination.append(element.get<double>());
        }
    }
    order.totalItems = lenientInt(json, "total_items");
    order.totalPrice = lenientReal(json, "total_price");
    order.deliveryCost = anyAsText(json, "delivery_cost");
    order.status = OrderStatusEx::fromString(text(json, "status", QStringLiteral("preparing")));
    order.paid = flagOrFalse(json, "paid");
    if (const auto* createdAt = field(json, "created_at")) {
        if (!createdAt->is_string())
            throw JsonReadError(std::string("\"created_at\": expected text, got ") + createdAt->type_name());
        order.createdAt = parseDateTime(createdAt->get_ref<const std::string&>());
    }
    order.user = lenientInt(json, "user");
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
