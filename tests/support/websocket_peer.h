#pragma once

#include <QCryptographicHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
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

// A peer that completes the opening handshake and then reads nothing and answers nothing, pings
// included, as a half-open connection does; it can still send a text frame.
class SilentPeer : public QObject {
public:
    QList<QTcpSocket*> clients; // the open ones
    int ended = 0;              // connections the client ended
    QTcpServer server;

    bool listen() {
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* c = server.nextPendingConnection()) {
                QObject::connect(c, &QTcpSocket::readyRead, this, [this, c] { onData(c); });
                QObject::connect(c, &QTcpSocket::disconnected, this, [this, c] {
                    ++ended;
                    clients.removeAll(c);
                    c->deleteLater();
                });
            }
        });
        return server.listen(QHostAddress::LocalHost, 0);
    }
    QString url() const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=abc").arg(server.serverPort());
    }
    // One unmasked text frame, as a server sends it.
    void sendText(const QByteArray& text) {
        QByteArray frame(1, char(0x81));
        if (text.size() < 126) {
            frame += char(text.size());
        } else {
            frame += char(126);
            frame += char((text.size() >> 8) & 0xff);
            frame += char(text.size() & 0xff);
        }
        clients.last()->write(frame + text);
    }

private:
    void onData(QTcpSocket* c) {
        if (clients.contains(c)) {
            c->readAll(); // swallowed
            return;
        }
        buffer_ += c->readAll();
        if (!buffer_.contains("\r\n\r\n"))
            return;
        QByteArray key;
        for (const QByteArray& line : buffer_.split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(int(qstrlen("sec-websocket-key:"))).trimmed();
        buffer_.clear();
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                .toBase64();
        c->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Accept: " +
                 accept + "\r\n\r\n");
        clients.append(c);
    }
    QByteArray buffer_;
};

} // namespace testsupport
