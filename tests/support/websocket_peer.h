#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketServer>

namespace testsupport {

// The other end of the channel: a real WebSocket server on a free loopback port.
class Peer : public QObject {
public:
    QList<QWebSocket*> clients;
    QStringList addresses; // request URL of each connection
    QStringList received;
    QList<int> closeCodes;
    // Last, so that it and its connections go first, while the lists above still exist.
    QWebSocketServer server{QStringLiteral("peer"), QWebSocketServer::NonSecureMode};

    bool listen(quint16 port = 0) {
        QObject::connect(&server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* c = server.nextPendingConnection()) {
                clients.append(c);
                addresses.append(c->requestUrl().toString());
                QObject::connect(c, &QWebSocket::textMessageReceived, this,
                                 [this](const QString& t) { received.append(t); });
                QObject::connect(c, &QWebSocket::disconnected, this, [this, c] {
                    closeCodes.append(c->closeCode());
                    clients.removeAll(c);
                    c->deleteLater();
                });
            }
        });
        return server.listen(QHostAddress::LocalHost, port);
    }
    QString url(const QString& query = QStringLiteral("token=abc")) const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?%2").arg(server.serverPort()).arg(query);
    }
};

} // namespace testsupport
