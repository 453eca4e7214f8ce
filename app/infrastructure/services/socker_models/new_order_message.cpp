#include "infrastructure/services/socker_models/new_order_message.h"

#include "domain/json_read.h"
#include "infrastructure/services/socket_codec.h"

namespace orvane {

namespace {

// A text as it is (cut short), anything else by its kind and first members: never dumped whole.
std::string dataText(const nlohmann::json* data) {
    if (!data)
        return "null";
    if (data->is_string()) {
        const std::string& text = data->get_ref<const std::string&>();
        return text.size() <= 64 ? text : text.substr(0, 64) + "...";
    }
    return shortJson(*data).toStdString();
}

} // namespace

NewOrderMessage NewOrderMessage::fromJson(const nlohmann::json& message) {
    const nlohmann::json* data = jsonread::field(message, "data");
    if (!data || !data->is_object())
        throw JsonReadError("Invalid data format in NewOrderMessage: " + dataText(data));
    NewOrderMessage m;
    // Every new order is read while the vendor waits for its card: one pass over its members first.
    std::optional<Order> order = Order::readPlain(*data);
    m.data = order ? std::move(*order) : Order::fromJson(*data);
    return m;
}

} // namespace orvane
