#pragma once

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <memory>

namespace testsupport {

// A peer on a thread of its own, like a far server: it answers one request with a head and then
// writes the body as fast as the network takes it, until all of it is out (then it closes) or
// the reader closes the connection. It counts what the network took from it, which bounds what
// the reader could have held, give or take what the sockets hold: its own send buffer is small.
class FloodPeer : public QThread {
public:
    struct Shape {
        bool chunked = true;                    // else the length is declared
        qint64 declaredLength = -1;             // -1: bodyBytes
        qint64 bodyBytes = 192LL * 1024 * 1024; // as good as endless to the reader
        QByteArray prefix;                      // the body's first bytes; the rest is `fill`
        char fill = ' ';
        QByteArray contentType = "application/json";
    };
    std::atomic<qint64> written{0};
    std::atomic<bool> closed{false};

    explicit FloodPeer(Shape shape)
        : shape_(std::move(shape)) {
        start();
        listening_.acquire();
    }
    ~FloodPeer() override { wait(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_.load()); }
    QUrl url(const QString& path = QStringLiteral("/p.png")) const { return QUrl(origin() + path); }

protected:
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port_ = server.serverPort();
        listening_.release();
        if (!server.waitForNewConnection(120'000)) {
            closed = true;
            return;
        }
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
        QByteArray request;
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(120'000))
            request += socket->readAll();
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + shape_.contentType +
                          "\r\nCache-Control: no-store\r\nConnection: close\r\n";
        head += shape_.chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                               : "Content-Length: " +
                                     QByteArray::number(shape_.declaredLength < 0 ? shape_.bodyBytes
                                                                                  : shape_.declaredLength) +
                                     "\r\n";
        qint64 queued = socket->write(head + "\r\n");
        qint64 body = 0;
        bool ended = false;
        while (socket->state() == QAbstractSocket::ConnectedState) {
            while (body < shape_.bodyBytes && socket->bytesToWrite() < 256 * 1024) {
                QByteArray piece = shape_.prefix.mid(body, 64 * 1024);
                piece.append(QByteArray(std::min<qint64>(64 * 1024, shape_.bodyBytes - body) - piece.size(),
                                        shape_.fill));
                body += piece.size();
                if (shape_.chunked)
                    piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
                queued += socket->write(piece);
            }
            if (body >= shape_.bodyBytes && !ended) {
                ended = true;
                if (shape_.chunked)
                    queued += socket->write("0\r\n\r\n");
            }
            const bool moved = socket->waitForBytesWritten(60'000);
            if (moved)
                written = queued - socket->bytesToWrite();
            if (ended && socket->bytesToWrite() == 0) {
                socket->readAll(); // a close with the request unread would cut the answer
                socket->disconnectFromHost();
                break;
            }
            if (!moved)
                break;
        }
        closed = true;
    }

private:
    const Shape shape_;
    QSemaphore listening_;
    std::atomic<quint16> port_{0};
};

} // namespace testsupport
