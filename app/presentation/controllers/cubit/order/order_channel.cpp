/*
 * Adapts the socket service to the order channel: incoming messages are forwarded unchanged, and
 * reopened is emitted only when the subscribed signal carries true.
 */
#include "presentation/controllers/cubit/order/order_channel.h"

#include "infrastructure/services/socket_service.h"

namespace orvane {

SocketOrderChannel::SocketOrderChannel(SocketService& socket, QObject* parent)
    : OrderChannel(parent)
    , socket_(socket) {
    connect(&socket_, &SocketService::messageReceived, this, &OrderChannel::messageReceived);
    connect(&socket_, &SocketService::subscribed, this, [this](bool reopened) {
        if (reopened)
            emit this->reopened();
    });
}

bool SocketOrderChannel::send(const nlohmann::ordered_json& message) {
    return socket_.trySend(message);
}

} // namespace orvane
