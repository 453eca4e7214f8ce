#pragma once

#include "service.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QWebSocketServer>

class QTcpSocket;
class QWebSocket;

namespace fake {

// The service's realtime channel, on its own loopback port beside the REST server. A connection
// needs "?token=" with the access token the service accepts right now; every message it receives
// goes to the request log, and so does the connection's end ({"method": "WS", "event": "closed",
// "code": the close code}). A vendor's events go only to the connections that sent SUBSCRIBE_VENDOR
// for that vendor ("vendor_id" of the call, else the demo account); "sent" counts them. Control calls:
//   realtime_new_order {"order_id", "vendor_id"?}        sends NEW_ORDER with that order of the store
//   realtime_demo_order {"vendor_id"?}                   adds a new waiting order to the store (a
//                                                        copy of the first waiting one, a new id
//                                                        and customer name, created now) and sends
//                                                        NEW_ORDER with it
//   realtime_order_cancelled {"order_id", "vendor_id"?}  marks it cancelled in the store and sends
//                                                        ORDER_CANCELLED
//   realtime_close {"code"}                closes every connection (default code 1001)
//   realtime_refuse {"ms"}                 refuses new connections for that long (0 ends it)
//   realtime_token {"token"}               a token the channel accepts too, for tests that have
//                                          no signed-in session (cleared by a reset)
class Realtime : public QObject {
    Q_OBJECT
public:
    explicit Realtime(Service& service, QObject* parent = nullptr);
    bool start(QString* error);
    quint16 port() const { return tcp_.serverPort(); }

signals:
    // A connection (numbered from 1 in order of opening) sent SUBSCRIBE_VENDOR for the vendor.
    void vendorSubscribed(qint64 vendor, quint64 connection);

private:
    void inspectHandshake(QTcpSocket* socket);
    void answerAndClose(QTcpSocket* socket, const QByteArray& status);
    void adopt(QWebSocket* client);
    bool accepts(const QString& token) const;
    void noteSubscription(QWebSocket* client, const QString& text);
    // Sends to the connections subscribed for the vendor of the control call; how many.
    int sendToVendor(const QJsonObject& body, const QJsonObject& message);
    QJsonObject pushNewOrder(const QJsonObject& body);
    QJsonObject pushDemoOrder(const QJsonObject& body);
    QJsonObject pushOrderCancelled(const QJsonObject& body);
    QJsonObject closeAll(const QJsonObject& body);
    QJsonObject refuseFor(const QJsonObject& body);

    Service& service_;
    QTcpServer tcp_;
    QWebSocketServer ws_;
    QList<QWebSocket*> clients_;
    QHash<QWebSocket*, QSet<qint64>> subscriptions_;
    QHash<QWebSocket*, quint64> serials_;
    quint64 lastSerial_ = 0;
    QDeadlineTimer refuseUntil_;
    QString extraToken_;
};

} // namespace fake
