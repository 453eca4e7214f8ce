#pragma once

#include "service.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QWebSocketServer>

#include <optional>

class QTcpSocket;
class QWebSocket;

namespace fake {

// The service's realtime channel, on its own loopback port beside the REST server. A connection
// needs "?token=" with the access token the service accepts right now; every message it receives
// goes to the request log, and so does the connection's end ({"method": "WS", "event": "closed",
// "code": the close code}). A vendor's events go only to the connections that sent SUBSCRIBE_VENDOR
// for that vendor ("vendor_id" of the call, else the demo account); "sent" counts them. Control calls:
//   realtime_new_order {"order_id", "vendor_id"?}        sends NEW_ORDER with that order of the store
//   realtime_demo_order {"vendor_id"?, "silent"?}        adds a new waiting order to the store (a
//                                                        copy of the first waiting one, a new id
//                                                        and customer name, created now) and sends
//                                                        NEW_ORDER with it; with "silent" true it
//                                                        sends nothing, as an order placed while
//                                                        the app was not listening
//   realtime_order_cancelled {"order_id", "vendor_id"?}  marks it cancelled in the store and sends
//                                                        ORDER_CANCELLED
//   realtime_close {"code"}                closes every connection (default code 1001)
//   realtime_refuse {"ms"}                 refuses new connections for that long (0 ends it)
//   realtime_token {"token"}               a token the channel accepts too, for tests that have
//                                          no signed-in session (cleared by a reset)
//   realtime_mute {}                       every open connection goes silent without closing, as a
//                                          half-open one does: what it sends is swallowed (not
//                                          logged, not acted on), its pings go unanswered, nothing
//                                          is sent to it, and realtime_close leaves it open. It
//                                          stays so until the app ends it. "muted" counts them
//   realtime_deep_frame {"depth", "field"?}  sends a frame nested depth levels deep: a bare list,
//                                          or with "field" a NEW_ORDER for a new waiting order of
//                                          the store whose field holds the nested list
//   realtime_late_decisions {"ms"?, "after_list"?}  when the decisions the channel reads reach the
//                                          store: at once ({} or "ms" 0); "ms" milliseconds after
//                                          they are read (up to 60000); or, with "after_list" true,
//                                          just after the service's next order-list answer, as a
//                                          service whose REST worker runs ahead of its channel's,
//                                          and at the latest "ms" (default 2000) after they are
//                                          read. "pending" counts those read and not yet applied.
//                                          A reset drops them and goes back to --late-decisions
// A decision is the channel's: VENDOR_ACCEPTED or VENDOR_REJECTED with "orderId" moves a waiting
// order to preparing or cancelled (one no longer waiting when its time comes stays as it is); the
// estimate request changes nothing.
class Realtime : public QObject {
    Q_OBJECT
public:
    explicit Realtime(Service& service, QObject* parent = nullptr);
    bool start(QString* error);
    quint16 port() const { return tcp_.serverPort(); }
    // The lateness of the decisions from the start on, and after every reset: a body of
    // realtime_late_decisions. False with the reason when it is not one.
    bool setStartLateness(const QJsonObject& body, QString* error);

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
    // A new waiting order in the store, a copy of the first waiting one; empty when there is none.
    QJsonObject addDemoOrder();
    QJsonObject pushOrderCancelled(const QJsonObject& body);
    QJsonObject closeAll(const QJsonObject& body);
    QJsonObject refuseFor(const QJsonObject& body);
    // Faults of a live channel and the decisions it carries (see above).
    void noteDecision(const QString& text);
    void applyDecision(qint64 orderId, bool accepted);
    QJsonObject lateDecisions(const QJsonObject& body);
    void applyAwaitingList();
    QJsonObject muteAll();
    QJsonObject pushDeepFrame(const QJsonObject& body);

    Service& service_;
    QTcpServer tcp_;
    QWebSocketServer ws_;
    QList<QWebSocket*> clients_;
    QHash<QWebSocket*, QSet<qint64>> subscriptions_;
    QHash<QWebSocket*, quint64> serials_;
    quint64 lastSerial_ = 0;
    QDeadlineTimer refuseUntil_;
    QString extraToken_;
    QSet<QWebSocket*> muted_;
    // The connections handed to the WebSocket server, which reads them: a muted one stops that.
    QList<QPointer<QTcpSocket>> handedOver_;

    struct Lateness {
        int ms = 0;
        bool afterList = false;
    };
    static std::optional<Lateness> latenessOf(const QJsonObject& body, QString* error);
    Lateness lateness_;
    Lateness startLateness_;
    // Decisions read and not yet applied, in the order they were read.
    struct PendingDecision {
        quint64 serial = 0;
        qint64 orderId = 0;
        bool accepted = false;
        bool afterList = false;
    };
    QList<PendingDecision> pending_;
    quint64 lastDecisionSerial_ = 0;
};

} // namespace fake
