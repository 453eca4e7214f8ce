#include "support/await.h"

#include <kit/core/support/network_image.h>

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

QByteArray pngBytes(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A loopback peer that answers every request in the given shape: the head, then the body in
// pieces of `piece` bytes, one every `pauseMs` (0: all at once), stopping for good after `sendUpTo`
// bytes of it.
class ShapedPeer : public QObject {
public:
    QByteArray head;
    QByteArray body;
    qsizetype piece = 0;
    int pauseMs = 0;
    qsizetype sendUpTo = -1; // -1: the whole body

    ShapedPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    answer(socket);
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/p.png").arg(server_.serverPort())); }

private:
    void answer(QTcpSocket* socket) {
        const qsizetype end = sendUpTo < 0 ? body.size() : std::min(sendUpTo, body.size());
        if (pauseMs == 0 || piece <= 0) {
            socket->write(head + body.left(end));
            return;
        }
        socket->write(head);
        auto* drip = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(drip, &QTimer::timeout, socket, [this, socket, drip, sent, end] {
            socket->write(body.mid(*sent, std::min(piece, end - *sent)));
            *sent += piece;
            if (*sent >= end)
                drip->stop();
        });
        drip->start(pauseMs);
    }
    QTcpServer server_;
};

// The head, with the body's length declared or else sent in chunks.
QByteArray headFor(qsizetype declaredLength) {
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: no-store\r\n";
    if (declaredLength >= 0)
        head += "Content-Length: " + QByteArray::number(declaredLength) + "\r\n";
    else
        head += "Transfer-Encoding: chunked\r\n";
    return head + "\r\n";
}

QByteArray chunked(const QByteArray& body) {
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += 64 * 1024) {
        const QByteArray chunk = body.mid(at, 64 * 1024);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

} // namespace

class TestNetworkImage : public QObject {
    Q_OBJECT
    QTemporaryDir cacheDir;

private slots:
    void initTestCase() {
        kit::NetworkImageCache::instance().setCacheDirectory(cacheDir.filePath("images"));
        kit::NetworkImageCache::instance().setTimeout(400ms);
    }
    void cleanupTestCase() { kit::NetworkImageCache::instance().setTimeout(30s); }

    // Sizes and shapes of an answer: a picture within 10 MB loads; one beyond is refused as soon as
    // its size is known or passed, and an answer that goes silent is given up.
    void sizesAndStalls_data() {
        QTest::addColumn<qsizetype>("bodyBytes"); // a picture padded to this size
        QTest::addColumn<bool>("declared");       // Content-Length sent
        QTest::addColumn<qsizetype>("sendUpTo");  // -1: all
        QTest::addColumn<int>("pauseMs");         // between 4 KB pieces; 0: at once
        QTest::addColumn<QString>("refusal");     // empty: the picture loads
        constexpr qsizetype MB = 1024 * 1024;
        QTest::newRow("small picture") << qsizetype(0) << true << qsizetype(-1) << 0 << "";
        QTest::newRow("10 MB picture") << 10 * MB << true << qsizetype(-1) << 0 << "";
        QTest::newRow("11 MB declared, refused before its body")
            << 11 * MB << true << qsizetype(4096) << 0 << "larger than";
        QTest::newRow("11 MB undeclared") << 11 * MB << false << qsizetype(-1) << 0 << "larger than";
        QTest::newRow("headers, then silence")
            << qsizetype(0) << true << qsizetype(0) << 0 << "nothing moved";
        QTest::newRow("half the body, then silence")
            << qsizetype(64 * 1024) << true << qsizetype(32 * 1024) << 0 << "nothing moved";
        QTest::newRow("a slow picture that keeps moving")
            << qsizetype(48 * 1024) << true << qsizetype(-1) << 100 << "";
    }
    void sizesAndStalls() {
        QFETCH(qsizetype, bodyBytes);
        QFETCH(bool, declared);
        QFETCH(qsizetype, sendUpTo);
        QFETCH(int, pauseMs);
        QFETCH(QString, refusal);
        ShapedPeer peer;
        peer.body = pngBytes(16);
        if (bodyBytes > peer.body.size())
            peer.body.append(QByteArray(bodyBytes - peer.body.size(), '\0')); // after the end mark
        peer.head = headFor(declared ? peer.body.size() : -1);
        if (!declared)
            peer.body = chunked(peer.body);
        peer.sendUpTo = sendUpTo;
        peer.piece = 4096;
        peer.pauseMs = pauseMs;
        QElapsedTimer clock;
        clock.start();
        const kit::NetworkImageResult result =
            testsupport::await(kit::NetworkImageCache::instance().load(peer.url()), 20000);
        if (refusal.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(result.errorText));
            QCOMPARE(result.image.pixelColor(0, 0), QColor(Qt::red));
            if (pauseMs > 0)
                QVERIFY(clock.elapsed() > 400); // longer in all than the time-out
            return;
        }
        QVERIFY(!result.ok());
        QVERIFY2(result.errorText.contains(refusal), qPrintable(result.errorText));
    }
};

QTEST_GUILESS_MAIN(TestNetworkImage)
#include "test_network_image.moc"
