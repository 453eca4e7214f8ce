// The REST edges of the stand-in: an answer whose headers come and whose body then stops or
// trickles, and a cookie on every answer, for the client's time-out and its cookie handling.
#include "service.h"

#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace fake {

void Service::addEdgeControls() {
    const auto ok = QJsonObject{{QStringLiteral("ok"), true}};
    // {"path": "/x/", "count": 1, "tail_bytes": 1000000, "trickle_ms": 0}: the next count answers (to
    // path, when given) send their status line and headers and the body but its last tail_bytes,
    // then stop for good; with trickle_ms the tail follows one byte every trickle_ms.
    addControlHandler(QStringLiteral("stall"), [this, ok](const QJsonObject& body) {
        Stall rule;
        rule.remaining = body.value(QStringLiteral("count")).toInt(1);
        rule.path = body.value(QStringLiteral("path")).toString();
        rule.tailBytes = std::max(0, body.value(QStringLiteral("tail_bytes")).toInt(1'000'000));
        rule.trickleMs = std::max(0, body.value(QStringLiteral("trickle_ms")).toInt(0));
        if (rule.remaining > 0)
            stalls_.append(rule);
        return ok;
    });
    // {"cookie": "sid=abc; Path=/"}: every later answer carries it in Set-Cookie; empty stops it.
    addControlHandler(QStringLiteral("set-cookie"), [this, ok](const QJsonObject& body) {
        cookie_ = body.value(QStringLiteral("cookie")).toString().toUtf8();
        return ok;
    });
}

void Service::resetEdges() {
    stalls_.clear();
    cookie_.clear();
}

void Service::addCookie(Reply& reply) const {
    if (!cookie_.isEmpty())
        reply.headers.append({"Set-Cookie", cookie_});
}

bool Service::stallReply(const Incoming& request, QHttpServerResponder& responder, const Reply& reply) {
    std::optional<Stall> rule;
    for (qsizetype i = 0; i < stalls_.size(); ++i) {
        if (!stalls_[i].path.isEmpty() && stalls_[i].path != request.path)
            continue;
        rule = stalls_[i];
        if (--stalls_[i].remaining <= 0)
            stalls_.removeAt(i);
        break;
    }
    QPointer<QTcpSocket> socket = responder.socket();
    if (!rule || !socket)
        return false;
    // Written straight on the socket: the server's responder would send the body whole.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) +
                      " Stalled\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    const qsizetype first = std::max<qsizetype>(0, reply.body.size() - rule->tailBytes);
    socket->write(head + "\r\n" + reply.body.left(first));
    // The responder stays with the socket, so that nothing else is written on it.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    connect(socket, &QObject::destroyed, socket, [held] {});
    if (rule->trickleMs == 0 || first >= reply.body.size())
        return true;
    auto* drip = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(first);
    const QByteArray body = reply.body;
    connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body] {
        socket->write(body.mid(*sent, 1));
        if (++*sent >= body.size())
            drip->deleteLater();
    });
    drip->start(rule->trickleMs);
    return true;
}

} // namespace fake
