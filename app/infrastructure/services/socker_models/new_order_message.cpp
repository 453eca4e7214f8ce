#include "infrastructure/services/socker_models/new_order_message.h"

#include "domain/json_read.h"

namespace orvane {

NewOrderMessage NewOrderMessage::fromJson(const nlohmann::json& message) {
    const nlohmann::json* data = jsonread::field(message, "data");
    if (!data || !data->is_object())
        throw JsonReadError("Invalid data format in NewOrderMessage: " +
                            (data ? jsonread::describe(*data) : std::string("null")));
    NewOrderMessage m;
    m.data = Order::fromJson(*data);
    return m;
}

} // namespace orvane
