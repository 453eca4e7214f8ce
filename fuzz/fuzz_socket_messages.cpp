// One incoming text frame of the realtime channel, handled the way the app handles it: decoded,
// described for a console line, typed, and a NEW_ORDER or an ORDER_CANCELLED read into its record.
#include <infrastructure/services/socker_models/new_order_message.h>
#include <infrastructure/services/socker_models/order_cancelled_message.h>
#include <infrastructure/services/socker_models/socket_event.h>
#include <infrastructure/services/socket_codec.h>

#include <domain/json_read.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first bytes stand for a token in the channel's address.
    hideUrlSecrets(text, QStringLiteral("ws://h/ws/vendor/?token=") + text.left(12));

    const DecodedFrame frame = decodeTextFrame(text);
    if (!frame.ok())
        return 0;
    shortJson(frame.value); // what a console line shows of any value, however deep
    if (!frame.value.is_object())
        return 0;
    const auto type = frame.value.find("type");
    if (type == frame.value.end() || !type->is_string())
        return 0;
    const auto event = SocketEventEx::fromString(QString::fromStdString(type->get<std::string>()));
    try {
        if (event == SocketEvent::newOrder)
            NewOrderMessage::fromJson(frame.value);
        else if (event == SocketEvent::cancelOrder)
            OrderCancelledMessage::fromJson(frame.value);
    } catch (const JsonReadError&) {
    }
    return 0;
}
