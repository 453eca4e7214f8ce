#include "support/await.h"
#include "support/flood_peer.h"
#include "support/manual_one_shot_timer.h"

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

// A timer of the idle limit that notes each start in a list that outlives it.
class NotedTimer : public testsupport::ManualOneShotTimer {
public:
    explicit NotedTimer(QList<qint64>& starts)
        : starts_(starts) {}
    void start(std::chrono::milliseconds delay, std::function<void()> run) override {
        starts_.append(delay.count());
        ManualOneShotTimer::start(delay, std::move(run));
    }

private:
    QList<qint64>& starts_;
};

} // namespace

class TestNetworkImage : public QObject {
    Q_OBJECT
    QTemporaryDir cacheDir;

private slots:
    void initTestCase() { kit::NetworkImageCache::instance().setCacheDirectory(cacheDir.filePath("images")); }
    void cleanup() {
        kit::NetworkImageCache::instance().setTimeout(30s);
        kit::NetworkImageCache::instance().setIdleTimer(
            [] { return std::make_unique<kit::QtOneShotTimer>(); });
    }

    // Sizes and shapes of an answer: a picture within 10 MB loads; one beyond is refused as soon as
    // its size is known or passed, and an answer that goes silent is given up. Each row has its own
    // idle limit: a short one only where the peer really stalls, and one far beyond any delay of a
    // busy machine wherever the peer keeps moving.
    void sizesAndStalls_data() {
        QTest::addColumn<qsizetype>("bodyBytes"); // a picture padded to this size
        QTest::addColumn<bool>("declared");       // Content-Length sent
        QTest::addColumn<qsizetype>("sendUpTo");  // -1: all
        QTest::addColumn<int>("idleMs");          // the loader's idle limit
        QTest::addColumn<QString>("refusal");     // empty: the picture loads
        constexpr qsizetype MB = 1024 * 1024;
        constexpr int never = 120'000;
        QTest::newRow("small picture") << qsizetype(0) << true << qsizetype(-1) << never << "";
        QTest::newRow("10 MB picture") << 10 * MB << true << qsizetype(-1) << never << "";
        QTest::newRow("10 MB undeclared") << 10 * MB << false << qsizetype(-1) << never << "";
        QTest::newRow("11 MB declared, refused before its body")
            << 11 * MB << true << qsizetype(4096) << never << "larger than";
        QTest::newRow("11 MB undeclared") << 11 * MB << false << qsizetype(-1) << never << "larger than";
        QTest::newRow("headers, then silence")
            << qsizetype(0) << true << qsizetype(0) << 300 << "nothing moved";
        QTest::newRow("half the body, then silence")
            << qsizetype(64 * 1024) << true << qsizetype(32 * 1024) << 300 << "nothing moved";
    }
    void sizesAndStalls() {
        QFETCH(qsizetype, bodyBytes);
        QFETCH(bool, declared);
        QFETCH(qsizetype, sendUpTo);
        QFETCH(int, idleMs);
        QFETCH(QString, refusal);
        kit::NetworkImageCache::instance().setTimeout(std::chrono::milliseconds(idleMs));
        ShapedPeer peer;
        peer.body = pngBytes(16);
        if (bodyBytes > peer.body.size())
            peer.body.append(QByteArray(bodyBytes - peer.body.size(), '\0')); // after the end mark
        peer.head = headFor(declared ? peer.body.size() : -1);
        if (!declared)
            peer.body = chunked(peer.body);
        peer.sendUpTo = sendUpTo;
        const kit::NetworkImageResult result =
            testsupport::await(kit::NetworkImageCache::instance().load(peer.url()), 180'000);
        if (refusal.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(result.errorText));
            QCOMPARE(result.image.pixelColor(0, 0), QColor(Qt::red));
            return;
        }
        QVERIFY(!result.ok());
        QVERIFY2(result.errorText.contains(refusal), qPrintable(result.errorText));
    }

    // The limit counts silence, not the whole load: the head and each piece of the body start it
    // again, so a slow picture that keeps moving loads however long it takes in all, and a peer
    // that stops is given up. The limit's timer runs out only when the test fires it.
    void theIdleLimitCountsSilence() {
        QList<qint64> starts;                         // the delay of each start, of every load
        QList<testsupport::ManualOneShotTimer*> live; // valid while their load runs
        kit::NetworkImageCache::instance().setIdleTimer([&] {
            auto timer = std::make_unique<NotedTimer>(starts);
            live.append(timer.get());
            return timer;
        });
        kit::NetworkImageCache::instance().setTimeout(700ms);
        ShapedPeer peer;
        peer.body = pngBytes(16);
        peer.body.append(QByteArray(64 * 1024 - peer.body.size(), '\0'));
        peer.head = headFor(peer.body.size());
        peer.piece = 4096;
        peer.pauseMs = 10;
        const kit::NetworkImageResult result =
            testsupport::await(kit::NetworkImageCache::instance().load(peer.url()), 180'000);
        QVERIFY2(result.ok(), qPrintable(result.errorText));
        QCOMPARE(result.image.pixelColor(0, 0), QColor(Qt::red));
        QVERIFY2(starts.size() >= 3,
                 qPrintable(QString::number(starts.size()))); // the load, the head, the body
        QCOMPARE(starts.count(700), starts.size());

        live.clear();
        starts.clear();
        ShapedPeer halting; // a peer of its own: the first one answers one request a connection
        halting.body = peer.body;
        halting.head = peer.head;
        halting.sendUpTo = 32 * 1024;
        auto stalled = kit::NetworkImageCache::instance().load(halting.url());
        QTRY_VERIFY_WITH_TIMEOUT(starts.size() >= 3, 60'000); // the body has begun
        live.first()->fire();
        const kit::NetworkImageResult given = testsupport::await(std::move(stalled), 180'000);
        QVERIFY2(given.errorText.contains("nothing moved for 700 ms"), qPrintable(given.errorText));
    }

    // An answer far beyond the limit, its length declared or sent in chunks without end, is cut on
    // the wire: the peer is shut out soon after the limit, instead of sending all it has.
    void oversizedAnswerIsCutOnTheWire_data() {
        QTest::addColumn<bool>("chunkedBody");
        QTest::newRow("declared 192 MB") << false;
        QTest::newRow("chunks without end") << true;
    }
    void oversizedAnswerIsCutOnTheWire() {
        QFETCH(bool, chunkedBody);
        testsupport::FloodPeer peer({.chunked = chunkedBody, .fill = '\0', .contentType = "image/png"});
        const kit::NetworkImageResult result =
            testsupport::await(kit::NetworkImageCache::instance().load(peer.url()), 180'000);
        QVERIFY(!result.ok());
        QVERIFY2(result.errorText.contains("larger than"), qPrintable(result.errorText));
        QTRY_VERIFY_WITH_TIMEOUT(peer.closed, 60'000); // the peer waits twice as long
        // The limit, the read-ahead and what the two ends' socket buffers hold (a few MB each).
        constexpr qint64 bound = kit::NetworkImageCache::kMaxImageBytes + 48LL * 1024 * 1024;
        QVERIFY2(peer.written < bound, qPrintable(QString::number(peer.written.load())));
    }
};

QTEST_GUILESS_MAIN(TestNetworkImage)
#include "test_network_image.moc"
