/*
 * Runs a WebSocket channel on a loopback TCP port. Raw TCP connections are held until their HTTP
 * upgrade request is complete, checked against the refusal window and the token, and only then
 * passed to the WebSocket server, which yields the clients. Each client is tracked with a serial
 * number, its vendor subscriptions and whether it is muted. Control handlers registered with the
 * Service push order events to subscribed clients, close, mute or refuse connections, and write
 * order changes into the service's store. Decisions read from clients reach the store at once,
 * after a timer, or after the next order-list answer, and the Service's reset signal clears the
 * token, the refusal window and the queued decisions. start must succeed before any connection
 * arrives.
 */
#include "realtime.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

#include <cmath>

namespace fake {

namespace {

// A head with no blank line within these 16384 bytes is answered 431 instead of being waited on
// further.
constexpr qsizetype kMaxHandshake = 16 * 1024;

// The answer shape of a refused control call: ok false with the reason.
QJsonObject failure(const QString& error) {
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// The order id of a control body, given as a number or as decimal text.
qint64 orderIdOf(const QJsonObject& body) {
    const QJsonValue v = body.value(QStringLiteral("order_id"));
    // A missing or non-integral value gives -1, and text that is not a number gives 0. Store ids
    // are read with a default of -2, so an order without an id never matches a missing order_id.
    return v.isString() ? v.toString().toLongLong() : v.toInteger(-1);
}

} // namespace

Realtime::Realtime(Service& service, QObject* parent)
    : QObject(parent)
    , service_(service)
    , ws_(QStringLiteral("fake_service"), QWebSocketServer::NonSecureMode) {
    // Each accepted socket waits for its handshake on readyRead. The deleteLater on disconnect
    // frees one that leaves before its head is complete.
    connect(&tcp_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
            // readyRead can fire several times before the head is whole. inspectHandshake consumes
            // nothing until then, so each call sees the head from its start.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspectHandshake(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Sockets passed on through handleConnection come back here as upgraded clients.
    connect(&ws_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* client = ws_.nextPendingConnection())
            adopt(client);
    });
    // Open clients and their subscriptions survive a reset. A default QDeadlineTimer is already
    // expired, which ends any refusal window. Timers of dropped decisions later find no serial and
    // do nothing.
    connect(&service_, &Service::resetDone, this, [this] {
        extraToken_.clear();
        refuseUntil_ = QDeadlineTimer();
        pending_.clear();
        lateness_ = startLateness_;
    });
    // Decisions queued with afterList are applied on each order-list answer the Service reports.
    connect(&service_, &Service::orderListAnswered, this, &Realtime::applyAwaitingList);
    service_.addControlHandler(QStringLiteral("realtime_new_order"),
                               [this](const QJsonObject& body) { return pushNewOrder(body); });
    service_.addControlHandler(QStringLiteral("realtime_demo_order"),
                               [this](const QJsonObject& body) { return pushDemoOrder(body); });
    service_.addControlHandler(QStringLiteral("realtime_order_cancelled"),
                               [this](const QJsonObject& body) { return pushOrderCancelled(body); });
    service_.addControlHandler(QStringLiteral("realtime_close"),
                               [this](const QJsonObject& body) { return closeAll(body); });
    service_.addControlHandler(QStringLiteral("realtime_refuse"),
                               [this](const QJsonObject& body) { return refuseFor(body); });
    service_.addControlHandler(QStringLiteral("realtime_mute"),
                               [this](const QJsonObject&) { return muteAll(); });
    service_.addControlHandler(QStringLiteral("realtime_deep_frame"),
                               [this](const QJsonObject& body) { return pushDeepFrame(body); });
    service_.addControlHandler(QStringLiteral("realtime_late_decisions"),
                               [this](const QJsonObject& body) { return lateDecisions(body); });
    // An empty token is stored as given, but accepts() rejects empty tokens, so sending "" clears
    // the extra token in effect.
    service_.addControlHandler(QStringLiteral("realtime_token"), [this](const QJsonObject& body) {
        extraToken_ = body.value(QStringLiteral("token")).toString();
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
}

// Port 0 lets the system pick a free port, which port() reports. The WebSocket server is not made
// to listen here: it only receives sockets through handleConnection.
bool Realtime::start(QString* error) {
    if (!tcp_.listen(QHostAddress::LocalHost, 0)) {
        *error = QStringLiteral("realtime channel: ") + tcp_.errorString();
        return false;
    }
    return true;
}

// The token is checked before the upgrade, so that a refusal is an HTTP answer and never an
// opened channel that closes at once.
void Realtime::inspectHandshake(QTcpSocket* socket) {
    // peek leaves the bytes in the socket, so the WebSocket server can still read the full
    // handshake after the handover.
    const QByteArray head = socket->peek(kMaxHandshake);
    if (!head.contains("\r\n\r\n")) {
        if (head.size() >= kMaxHandshake)
            answerAndClose(socket, "431 Request Header Fields Too Large");
        return; // wait for the rest
    }
    // Dropping every signal connection keeps inspectHandshake from running again. It also removes
    // the earlier deleteLater, which answerAndClose restores for the sockets it answers.
    socket->disconnect(); // from here the socket is answered or belongs to the WebSocket server
    // A request line such as "GET /ws?token=abc HTTP/1.1" splits into exactly three parts.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET") {
        answerAndClose(socket, "400 Bad Request");
        return;
    }
    // The request target is only a path and query, so a base is prefixed to let QUrl parse the
    // query.
    const QUrl target(QStringLiteral("http://localhost") + QString::fromLatin1(requestLine[1]));
    // The refusal window is checked before the token, so even a valid token gets 503 while it
    // lasts.
    if (!refuseUntil_.hasExpired()) {
        answerAndClose(socket, "503 Service Unavailable");
        return;
    }
    // Fully decoded, so a percent-encoded token compares equal to the plain one.
    if (!accepts(QUrlQuery(target).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded))) {
        answerAndClose(socket, "401 Unauthorized");
        return;
    }
    // The QPointer turns null when the socket is destroyed, and muteAll prunes those entries.
    handedOver_.append(socket);
    ws_.handleConnection(socket);
}

void Realtime::answerAndClose(QTcpSocket* socket, const QByteArray& status) {
    // Disconnected again because the 400 and 431 paths reach here with the readyRead connection
    // still in place.
    socket->disconnect();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Content-Length 0 with Connection: close lets the client read a complete answer before the
    // close. disconnectFromHost waits for this pending write to be sent.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

bool Realtime::accepts(const QString& token) const {
    // Rejecting the empty token first keeps an empty extraToken_ or an empty current token from
    // admitting a request that has no token.
    if (token.isEmpty())
        return false;
    return token == service_.currentAccessToken() || token == extraToken_;
}

void Realtime::adopt(QWebSocket* client) {
    clients_.append(client);
    // Serials start at 1, because lastSerial_ starts at 0 and is incremented first.
    serials_.insert(client, ++lastSerial_);
    const QString path = client->requestUrl().path(); // the query holds the token: never logged
    connect(client, &QWebSocket::textMessageReceived, this, [this, client, path](const QString& text) {
        // A muted client's text is dropped before it is logged or parsed.
        if (muted_.contains(client))
            return; // lost on the way
        service_.log({{QStringLiteral("method"), QStringLiteral("WS")},
                      {QStringLiteral("path"), path},
                      {QStringLiteral("body"), text}});
        // Each text message is tested as both a subscription and a decision, and each test parses
        // it separately.
        noteSubscription(client, text);
        noteDecision(text);
    });
    // Binary frames are only logged, as base64, and are neither checked for muting nor acted on.
    connect(client, &QWebSocket::binaryMessageReceived, this, [this, path](const QByteArray& data) {
        service_.log({{QStringLiteral("method"), QStringLiteral("WS")},
                      {QStringLiteral("path"), path},
                      {QStringLiteral("binary"), true},
                      {QStringLiteral("body"), QString::fromLatin1(data.toBase64())}});
    });
    connect(client, &QWebSocket::disconnected, this, [this, client, path] {
        // Who ended the channel shows in the code: 1000 from a client that closed it on purpose.
        service_.log({{QStringLiteral("method"), QStringLiteral("WS")},
                      {QStringLiteral("path"), path},
                      {QStringLiteral("event"), QStringLiteral("closed")},
                      {QStringLiteral("code"), int(client->closeCode())}});
        // Removing the client from every container keeps later sends and counts from reaching it.
        // deleteLater is used because this runs inside the client's own signal.
        clients_.removeAll(client);
        muted_.remove(client);
        subscriptions_.remove(client);
        serials_.remove(client);
        client->deleteLater();
    });
}

void Realtime::noteSubscription(QWebSocket* client, const QString& text) {
    // Text that is not a JSON object yields an empty object, which fails the type test.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("SUBSCRIBE_VENDOR"))
        return;
    const QJsonValue id = message.value(QStringLiteral("data")).toObject().value(QStringLiteral("vendorId"));
    bool ok = id.isDouble();
    // A vendorId may be a number or decimal text. For example,
    // {"type":"SUBSCRIBE_VENDOR","data":{"vendorId":"42"}} subscribes to 42, while "4x" leaves ok
    // false and is ignored.
    const qint64 vendor = id.isString() ? id.toString().toLongLong(&ok) : id.toInteger();
    if (!ok)
        return;
    // A repeated subscription keeps one entry in the set, yet emits the signal again.
    subscriptions_[client].insert(vendor);
    emit vendorSubscribed(vendor, serials_.value(client));
}

int Realtime::sendToVendor(const QJsonObject& body, const QJsonObject& message) {
    const QJsonValue given = body.value(QStringLiteral("vendor_id"));
    // Without vendor_id the demo account is used. Text is parsed as decimal, giving 0 if it is not
    // a number, and a missing or non-integral number gives -1.
    const qint64 vendor = given.isUndefined() ? service_.accountId()
                          : given.isString()  ? given.toString().toLongLong()
                                              : given.toInteger(-1);
    // Serialized once and sent as the same compact text to every matching client.
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    int sent = 0;
    for (QWebSocket* client : std::as_const(clients_)) {
        if (!subscriptions_.value(client).contains(vendor) || muted_.contains(client))
            continue;
        client->sendTextMessage(text);
        ++sent;
    }
    return sent;
}

QJsonObject Realtime::pushNewOrder(const QJsonObject& body) {
    const qint64 id = orderIdOf(body);
    // The first order whose id matches is sent as the store holds it, and the store is not
    // changed.
    for (const QJsonValue& order : service_.store().value(QStringLiteral("orders")).toArray()) {
        if (order.toObject().value(QStringLiteral("id")).toInteger(-2) == id) {
            const int sent = sendToVendor(body, {{QStringLiteral("type"), QStringLiteral("NEW_ORDER")},
                                                 {QStringLiteral("data"), order}});
            return {{QStringLiteral("ok"), true}, {QStringLiteral("sent"), sent}};
        }
    }
    return failure(QStringLiteral("no order %1 in the store").arg(id));
}

QJsonObject Realtime::pushDemoOrder(const QJsonObject& body) {
    const QJsonValue silent = body.value(QStringLiteral("silent"));
    // silent may be absent. A present non-bool value such as "yes" is refused before anything is
    // added.
    if (!silent.isUndefined() && !silent.isBool())
        return failure(QStringLiteral("silent is true or false"));
    // The new order stays in the store even when silent suppresses the send.
    const QJsonObject model = addDemoOrder();
    if (model.isEmpty())
        return failure(QStringLiteral("no waiting order in the store to copy"));
    const int sent = silent.toBool()
                         ? 0
                         : sendToVendor(body, {{QStringLiteral("type"), QStringLiteral("NEW_ORDER")},
                                               {QStringLiteral("data"), model}});
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("order_id"), model.value(QStringLiteral("id"))},
            {QStringLiteral("sent"), sent}};
}

QJsonObject Realtime::addDemoOrder() {
    QJsonArray orders = service_.store().value(QStringLiteral("orders")).toArray();
    qint64 nextId = 1;
    QJsonObject model;
    for (const QJsonValue& value : std::as_const(orders)) {
        const QJsonObject order = value.toObject();
        // nextId is one past the largest id of every order, not only the waiting ones. For
        // example, ids 7, 3 and 12 give 13.
        nextId = std::max(nextId, order.value(QStringLiteral("id")).toInteger() + 1);
        if (model.isEmpty() && order.value(QStringLiteral("status")).toString() == QLatin1String("waiting"))
            model = order;
    }
    // With no waiting order the store is left unchanged and the empty object tells the callers to
    // refuse.
    if (model.isEmpty())
        return model;
    // A name of its own, so that the new card can be told from the one it copies.
    static const QStringList kCustomers{QStringLiteral("Zahra Ahmadi"), QStringLiteral("Hamid Noori"),
                                        QStringLiteral("Laila Rahimi"), QStringLiteral("Yusuf Hakimi")};
    model.insert(QStringLiteral("id"), nextId);
    // The name is indexed by the new id: id 13 gives 13 % 4 = 1, the second name.
    model.insert(QStringLiteral("customer_name"), kCustomers.at(int(nextId % kCustomers.size())));
    model.insert(QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    orders.prepend(model); // the newest first, as the list answers
    service_.store().insert(QStringLiteral("orders"), orders);
    return model;
}

// The order becomes cancelled whatever its earlier status, and the store is written before the
// event is sent.
QJsonObject Realtime::pushOrderCancelled(const QJsonObject& body) {
    const qint64 id = orderIdOf(body);
    QJsonArray orders = service_.store().value(QStringLiteral("orders")).toArray();
    for (qsizetype i = 0; i < orders.size(); ++i) {
        QJsonObject order = orders[i].toObject();
        if (order.value(QStringLiteral("id")).toInteger(-2) != id)
            continue;
        order.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
        orders[i] = order;
        service_.store().insert(QStringLiteral("orders"), orders);
        const QJsonObject data{{QStringLiteral("orderId"), id},
                               {QStringLiteral("orderStatus"), QStringLiteral("cancelled")}};
        const int sent = sendToVendor(body, {{QStringLiteral("type"), QStringLiteral("ORDER_CANCELLED")},
                                             {QStringLiteral("data"), data}});
        return {{QStringLiteral("ok"), true}, {QStringLiteral("sent"), sent}};
    }
    return failure(QStringLiteral("no order %1 in the store").arg(id));
}

QJsonObject Realtime::closeAll(const QJsonObject& body) {
    // Without "code", 1001 (going away) is used.
    const auto code = QWebSocketProtocol::CloseCode(
        body.value(QStringLiteral("code")).toInt(QWebSocketProtocol::CloseCodeGoingAway));
    // A copy is iterated, because closing can end in the disconnected handler, which removes
    // clients from clients_.
    QList<QWebSocket*> open = clients_;
    open.removeIf([this](QWebSocket* client) { return muted_.contains(client); }); // dead already
    for (QWebSocket* client : std::as_const(open))
        client->close(code);
    return {{QStringLiteral("ok"), true}, {QStringLiteral("closed"), int(open.size())}};
}

QJsonObject Realtime::refuseFor(const QJsonObject& body) {
    // A missing, zero or negative ms ends the window with an expired timer. For example, 5000
    // answers 503 to new connections for five seconds.
    const qint64 ms = body.value(QStringLiteral("ms")).toInteger(0);
    refuseUntil_ = ms > 0 ? QDeadlineTimer(ms) : QDeadlineTimer();
    return {{QStringLiteral("ok"), true}};
}

void Realtime::noteDecision(const QString& text) {
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type != QLatin1String("VENDOR_ACCEPTED") && type != QLatin1String("VENDOR_REJECTED"))
        return;
    const QJsonValue given =
        message.value(QStringLiteral("data")).toObject().value(QStringLiteral("orderId"));
    // A text orderId gives -1 and matches no order.
    const qint64 id = given.toInteger(-1);
    const bool accepted = type == QLatin1String("VENDOR_ACCEPTED");
    // The lateness in force when the decision is read decides its path, so a later
    // realtime_late_decisions does not move it.
    if (lateness_.ms == 0 && !lateness_.afterList) {
        applyDecision(id, accepted);
        return;
    }
    const PendingDecision decision{++lastDecisionSerial_, id, accepted, lateness_.afterList};
    pending_.append(decision);
    // The time bound of a decision that waits for a list answer too.
    QTimer::singleShot(lateness_.ms, this, [this, serial = decision.serial] {
        for (qsizetype i = 0; i < pending_.size(); ++i) {
            if (pending_[i].serial != serial)
                continue;
            const PendingDecision due = pending_.takeAt(i);
            applyDecision(due.orderId, due.accepted);
            return;
        }
    });
}

void Realtime::applyAwaitingList() {
    // The answer is written already: what it lists was cut before these decisions.
    const QList<PendingDecision> waiting = pending_;
    pending_.removeIf([](const PendingDecision& decision) { return decision.afterList; });
    for (const PendingDecision& decision : waiting) {
        if (decision.afterList)
            applyDecision(decision.orderId, decision.accepted);
    }
}

// Only a waiting order changes: an accept gives preparing and a reject gives cancelled. An unknown
// id changes nothing.
void Realtime::applyDecision(qint64 orderId, bool accepted) {
    QJsonArray orders = service_.store().value(QStringLiteral("orders")).toArray();
    for (qsizetype i = 0; i < orders.size(); ++i) {
        QJsonObject order = orders[i].toObject();
        if (order.value(QStringLiteral("id")).toInteger(-2) != orderId)
            continue;
        if (order.value(QStringLiteral("status")).toString() != QLatin1String("waiting"))
            return; // decided already, or cancelled by the customer
        order.insert(QStringLiteral("status"),
                     accepted ? QStringLiteral("preparing") : QStringLiteral("cancelled"));
        orders[i] = order;
        service_.store().insert(QStringLiteral("orders"), orders);
        return;
    }
}

// For example, {} gives immediate application and {"after_list":true} waits up to 2000 ms.
// {"ms":1.5}, {"ms":"100"} and {"after_list":true,"ms":0} are refused.
std::optional<Realtime::Lateness> Realtime::latenessOf(const QJsonObject& body, QString* error) {
    constexpr int kLongest = 60000;
    constexpr int kListBound = 2000;
    const QJsonValue afterList = body.value(QStringLiteral("after_list"));
    const QJsonValue ms = body.value(QStringLiteral("ms"));
    if (!afterList.isUndefined() && !afterList.isBool()) {
        *error = QStringLiteral("after_list is true or false");
        return std::nullopt;
    }
    Lateness lateness;
    lateness.afterList = afterList.toBool();
    if (ms.isUndefined()) {
        lateness.ms = lateness.afterList ? kListBound : 0;
        return lateness;
    }
    // The -1 default also makes a non-number fall outside the range, in addition to the isDouble
    // test.
    const double value = ms.toDouble(-1);
    if (!ms.isDouble() || value != std::floor(value) || value < 0 || value > kLongest ||
        (lateness.afterList && value < 1)) {
        *error = QStringLiteral("ms is a whole number of 0 to 60000 (1 or more with after_list)");
        return std::nullopt;
    }
    lateness.ms = int(value);
    return lateness;
}

QJsonObject Realtime::lateDecisions(const QJsonObject& body) {
    QString error;
    const std::optional<Lateness> lateness = latenessOf(body, &error);
    if (!lateness)
        return failure(error);
    // Only decisions read from now on take the new lateness. The reported pending count includes
    // those queued under the old one.
    lateness_ = *lateness;
    return {{QStringLiteral("ok"), true}, {QStringLiteral("pending"), int(pending_.size())}};
}

bool Realtime::setStartLateness(const QJsonObject& body, QString* error) {
    const std::optional<Lateness> lateness = latenessOf(body, error);
    if (!lateness)
        return false;
    // Both are set, so the reset handler returns to this value.
    startLateness_ = lateness_ = *lateness;
    return true;
}

QJsonObject Realtime::muteAll() {
    // Only clients muted by this call are counted; those already muted are skipped.
    int muted = 0;
    for (QWebSocket* client : std::as_const(clients_)) {
        if (muted_.contains(client))
            continue;
        muted_.insert(client);
        ++muted;
        // Nothing the app sends is read any more, its pings among them: QWebSocket answers a ping by
        // itself while it reads, so it must stop reading.
        handedOver_.removeAll(nullptr);
        for (const QPointer<QTcpSocket>& tcp : std::as_const(handedOver_)) {
            // The QWebSocket does not expose the socket it was built on, so that socket is found
            // by peer address and port.
            if (tcp->peerPort() == client->peerPort() && tcp->peerAddress() == client->peerAddress())
                QObject::disconnect(tcp, &QIODevice::readyRead, nullptr, nullptr);
        }
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("muted"), muted}};
}

QJsonObject Realtime::pushDeepFrame(const QJsonObject& body) {
    const int depth = body.value(QStringLiteral("depth")).toInt(0);
    // The upper bound limits the frame to 20000000 bracket bytes.
    if (depth <= 0 || depth > 10'000'000)
        return failure(QStringLiteral("a depth of 1 to 10000000 is needed"));
    // For example, depth 3 gives "[[[]]]".
    const QByteArray nested = QByteArray(depth, '[') + QByteArray(depth, ']');
    const QString field = body.value(QStringLiteral("field")).toString();
    QByteArray frame = nested;
    qint64 orderId = 0;
    if (!field.isEmpty()) {
        const QJsonObject added = addDemoOrder();
        orderId = added.value(QStringLiteral("id")).toInteger();
        // toInteger of a missing id is 0, which signals that no waiting order existed.
        if (!orderId)
            return failure(QStringLiteral("no waiting order in the store to copy"));
        QJsonObject order = added;
        // A quoted placeholder is inserted and then replaced with the raw brackets, so the nesting
        // is never built as JSON values. For example, field "note" yields "note":[[[]]] inside the
        // frame.
        order.insert(field, QStringLiteral("@@nested@@"));
        const QByteArray message =
            QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("NEW_ORDER")},
                                      {QStringLiteral("data"), order}})
                .toJson(QJsonDocument::Compact);
        frame = QByteArray(message).replace("\"@@nested@@\"", nested);
    }
    const QJsonValue given = body.value(QStringLiteral("vendor_id"));
    const qint64 vendor = given.isUndefined() ? service_.accountId() : given.toInteger(-1);
    int sent = 0;
    const QString text = QString::fromLatin1(frame);
    for (QWebSocket* client : std::as_const(clients_)) {
        if (!subscriptions_.value(client).contains(vendor) || muted_.contains(client))
            continue;
        client->sendTextMessage(text);
        ++sent;
    }
    return {
        {QStringLiteral("ok"), true}, {QStringLiteral("sent"), sent}, {QStringLiteral("order_id"), orderId}};
}

} // namespace fake
