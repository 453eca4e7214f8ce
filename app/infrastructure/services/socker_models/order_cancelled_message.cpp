/*
 * Reads the "data" object of an order-status message into an order id and an OrderStatus. Each
 * member has its own reader, which returns a value or throws a JsonReadError that names the member
 * and quotes at most a short prefix of any text the message carried.
 */
#include "infrastructure/services/socker_models/order_cancelled_message.h"

#include "domain/json_read.h"

#include <limits>
#include <string>

namespace orvane {

namespace {

// Enough of a text to recognise it in a console line, never the whole of an untrusted one.
std::string shortText(const std::string& text) {
    // Texts of up to 32 bytes come back whole; a 40-byte one becomes its first 32 bytes plus
    // "...".
    constexpr std::size_t kShown = 32;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

// nlohmann stores a parsed non-negative integer as unsigned, so 42 takes the second branch and
// comes back as 42, while 2^63 throws as out of range. A decimal string goes through
// jsonread::parseInt. Any other kind, null included, throws with the kind found.
qint64 orderIdOf(const nlohmann::json* value) {
    if (value && value->is_number_integer() && !value->is_number_unsigned())
        return value->get<qint64>();
    if (value && value->is_number_unsigned()) {
        const auto id = value->get<std::uint64_t>();
        if (id <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(id);
        throw JsonReadError("\"orderId\": integer out of range");
    }
    if (value && value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (const auto id = jsonread::parseInt(text))
            return *id;
        throw JsonReadError("\"orderId\" is not an integer: " + shortText(text));
    }
    throw JsonReadError(std::string("\"orderId\" is not an integer: ") +
                        (value ? value->type_name() : "null"));
}

// A missing or non-string status fails here. The error for an unknown name is replaced by one that
// quotes only the short prefix of that name.
OrderStatus statusOf(const nlohmann::json* value) {
    if (!value || !value->is_string())
        throw JsonReadError(std::string("\"orderStatus\" is no status name: ") +
                            (value ? value->type_name() : "null"));
    const std::string& text = value->get_ref<const std::string&>();
    try {
        return OrderStatusEx::fromString(QString::fromStdString(text));
    } catch (const JsonReadError&) {
        throw JsonReadError("Unknown Order Status: " + shortText(text));
    }
}

} // namespace

// orderId is read before orderStatus, so a message wrong in both reports only the id.
OrderCancelledMessage OrderCancelledMessage::fromJson(const nlohmann::json& message) {
    const nlohmann::json* data = jsonread::field(message, "data");
    if (!data || !data->is_object())
        throw JsonReadError("the message has no \"data\" object");
    OrderCancelledMessage m;
    m.orderId = orderIdOf(jsonread::field(*data, "orderId"));
    m.orderStatus = statusOf(jsonread::field(*data, "orderStatus"));
    return m;
}

} // namespace orvane
