/*
 * Reads an order in two ways that follow the same field rules. fromJson looks up each key and
 * throws on a bad field. readPlain walks the members once and returns none on any refusal. Both
 * pass a key-to-value lookup to readScalarFields. Both also read the two lists leniently, skipping
 * non-numbers in destination and non-objects in items.
 */
#include "domain/order/order.h"

#include "domain/json_read.h"

#include <array>

namespace orvane {

namespace {

using json = nlohmann::json;

// The reserve counts every element, including the ones that are skipped.
void appendNumbers(QList<double>& out, const json& list) {
    out.reserve(qsizetype(list.size()));
    for (const auto& element : list) {
        if (element.is_number())
            out.append(element.get<double>());
    }
}

// The lines of an order: each object of list read by read, anything else passed over.
template <typename Read> void appendItems(QList<OrderItem>& out, const json& list, Read&& read) {
    out.reserve(qsizetype(list.size()));
    for (const auto& element : list) {
        if (element.is_object())
            out.append(read(element));
    }
}

// The values of the keys read, found in one walk over the object's members; a null counts as
// absent, as for field().
template <size_t N> class Members {
public:
    Members(const json::object_t& object, const std::array<std::string_view, N>& keys)
        : keys_(keys) {
        // A null leaves its slot nullptr, so it reads as absent, matching field().
        for (const auto& [key, value] : object) {
            if (value.is_null())
                continue;
            for (size_t i = 0; i < N; ++i) {
                if (keys[i] == key) {
                    values_[i] = &value;
                    break;
                }
            }
        }
    }
    // A key missing from the array also gives nullptr, so asking for one that is not listed
    // silently reads as absent.
    const json* operator()(std::string_view key) const {
        for (size_t i = 0; i < N; ++i) {
            if (keys_[i] == key)
                return values_[i];
        }
        return nullptr;
    }

private:
    // This is held by reference, so the array must outlive the object; both callers pass a static
    // kReadKeys.
    const std::array<std::string_view, N>& keys_;
    std::array<const json*, N> values_{};
};

} // namespace

Order Order::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    Order order;
    if (!objectOrNull(json, "order"))
        return order;
    readScalarFields(order, [&json](std::string_view key) { return field(json, key); });
    if (const auto* destination = optionalList(json, "destination"))
        appendNumbers(order.destination, *destination);
    if (const auto* items = optionalList(json, "items"))
        appendItems(order.items, *items,
                    [](const nlohmann::json& item) { return OrderItem::fromJson(item); });
    return order;
}

std::optional<Order> Order::readPlain(const nlohmann::json& object) {
    if (!object.is_object())
        return std::nullopt;
    const Members members(object.get_ref<const json::object_t&>(), kReadKeys);
    const json* destination = members("destination");
    const json* items = members("items");
    // fromJson's optionalList would throw on a list key holding a non-list. This check gives none
    // before any field is read.
    if ((destination && !destination->is_array()) || (items && !items->is_array()))
        return std::nullopt;
    Order order;
    // Only JsonReadError becomes none; any other exception still propagates to the caller.
    try {
        readScalarFields(order, members);
        if (destination)
            appendNumbers(order.destination, *destination);
        if (items)
            appendItems(order.items, *items, [](const json& item) {
                // Each item's members are also gathered in one walk, against OrderItem::kReadKeys.
                return OrderItem::fromFields(
                    Members(item.get_ref<const json::object_t&>(), OrderItem::kReadKeys));
            });
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
    return order;
}

Order Order::copyWith(OrderStatus newStatus) const {
    Order copy = *this;
    copy.status = newStatus;
    return copy;
}

// orderType is left out, so two orders that differ only in payment type compare equal.
bool Order::operator==(const Order& o) const {
    return id == o.id && customerName == o.customerName && userPhone == o.userPhone &&
           destination == o.destination && totalItems == o.totalItems && totalPrice == o.totalPrice &&
           deliveryCost == o.deliveryCost && status == o.status && paid == o.paid &&
           createdAt == o.createdAt && user == o.user && items == o.items;
}

} // namespace orvane
