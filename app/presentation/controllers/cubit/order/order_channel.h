#pragma once

#include <QObject>

#include <nlohmann/json.hpp>

namespace orvane {

class SocketService;

// What the order holder needs of the realtime channel: the decoded incoming messages, and a send
// that tells whether the text went out.
class OrderChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the message could not be handed to an open channel.
    virtual bool send(const nlohmann::ordered_json& message) = 0;

signals:
    void messageReceived(const nlohmann::json& message);
    // A channel opened after the first one carries its subscription: what was placed or
    // cancelled meanwhile went nowhere.
    void reopened();
};

// The app's realtime channel.
class SocketOrderChannel : public OrderChannel {
    Q_OBJECT
public:
    explicit SocketOrderChannel(SocketService& socket, QObject* parent = nullptr);
    bool send(const nlohmann::ordered_json& message) override;

private:
    SocketService& socket_;
};

} // namespace orvane
