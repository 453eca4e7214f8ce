/*
 * Tests the REST `HttpClient`, the `PlainClient` and the picture loader of `NetworkImageCache`.
 * Each runs against loopback TCP peers that speak just enough HTTP/1.1 to shape an answer. The
 * peers give canned replies per request line, endless or sized floods, paced reads and trickled
 * bodies. The tests measure answer caps through `CappedReader`'s process-wide record of the most
 * it held, plus idle time-outs, cancellation and connection reuse after abandoned requests. They
 * also check error kinds, body decoding, URL building, interceptor order, redirect origins and
 * multipart bodies.
 */
#include "support/await.h"
#include "support/flood_peer.h"
#include "support/widget_support.h"

#include <kit/core/http/capped_reader.h>
#include <kit/core/http/http_client.h>
#include <kit/core/http/plain_client.h>
#include <kit/core/support/network_image.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

using namespace kit::http;
using namespace std::chrono_literals;

namespace {

// A loopback peer that answers each request with what `answer` gives for its request line, or
// stays silent when that is empty. It keeps every request it received.
class CannedPeer : public QObject {
public:
    // Called with the request line alone, everything before the first CRLF. An empty result leaves
    // the request unanswered, which is how tests stall one.
    std::function<QByteArray(const QByteArray& requestLine)> answer;
    QList<QByteArray> received; // head and body of each request

    CannedPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        // Several connections may be pending at once, so all are taken in a loop. Each socket
        // deletes itself on disconnect.
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    // Bytes are buffered per socket until a whole request is in: the head through its blank line,
    // then as many body bytes as Content-Length gives. For example, a head ending at index 100
    // with "Content-Length: 20" needs 124 bytes. That request is cut from the front of the buffer,
    // so any bytes after it stay for the next one.
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(headEnd).split('\n')) {
            // The header name is matched case-insensitively. `mid(15)` skips the 15 characters of
            // "content-length:".
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headEnd + 4 + length)
            return;
        const QByteArray request = buffer.left(headEnd + 4 + length);
        buffer.remove(0, request.size());
        received.append(request);
        const QByteArray reply = answer ? answer(request.left(request.indexOf("\r\n"))) : QByteArray();
        if (!reply.isEmpty())
            socket->write(reply);
    }
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// Builds a whole answer with a Content-Length and "Connection: close". Extra headers must end in
// their own CRLF, as the redirect test's Location does.
QByteArray httpAnswer(int status, const QByteArray& contentType, const QByteArray& body,
                      const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
           "Connection: close\r\n\r\n" + body;
}

// Answers each request with a head, then body bytes as fast as the socket takes them: a fixed
// amount, or without end (chunked) until the client hangs up.
class FloodingPeer : public QObject {
public:
    qint64 declaredLength = -1; // -1: chunked
    qint64 bodyBytes = -1;      // -1: without end
    int status = 200;
    // Set when the client's side closes a connection. The capped tests read it as the client
    // having aborted the answer.
    bool hungUp = false;
    // Body bytes written, summed over every connection.
    qint64 written = 0;

    FloodingPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    // The answer starts once, on the read whose bytes contain the head's blank line. Later reads
    // on the same socket are ignored.
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            hungUp = true;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n") || started_.contains(socket))
                return;
            started_.insert(socket);
            QByteArray head =
                "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n";
            head += declaredLength < 0 ? QByteArray("Transfer-Encoding: chunked\r\n")
                                       : "Content-Length: " + QByteArray::number(declaredLength) + "\r\n";
            socket->write(head + "\r\n");
            pour(socket);
        });
        // More body is poured only once the write queue drains below 64 KB. `written` therefore
        // tracks what the network took instead of racing ahead of it.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (socket->bytesToWrite() < 64 * 1024)
                pour(socket);
        });
    }
    void pour(QTcpSocket* socket) {
        // Pieces are 64 KB, or what remains of `bodyBytes`. For example, a 100 KB body goes out as
        // 65536 bytes, then 36864, then nothing.
        const qint64 left = bodyBytes < 0 ? 64 * 1024 : std::min<qint64>(64 * 1024, bodyBytes - written);
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        // With the body used up, a chunked answer gets its closing zero-size chunk, once per
        // socket. A sized answer simply stops.
        if (left <= 0) {
            if (declaredLength < 0 && !ended_.contains(socket)) {
                ended_.insert(socket);
                socket->write("0\r\n\r\n");
            }
            return;
        }
        const QByteArray piece(left, ' ');
        // In chunked mode each piece is framed with its size in hex; a 65536-byte piece goes out
        // as "10000", CRLF, the bytes, CRLF.
        socket->write(declaredLength < 0 ? QByteArray::number(left, 16) + "\r\n" + piece + "\r\n" : piece);
        written += left;
    }
    QTcpServer server_;
    QSet<QTcpSocket*> started_;
    QSet<QTcpSocket*> ended_;
};

// The probe server closes when it goes out of scope, leaving a loopback port with no listener, so
// connecting to it is refused.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Records the order of the steps it runs and acts as it was told.
class ScriptedInterceptor : public Interceptor {
public:
    QString name;
    // Not owned: the test's list outlives both interceptors.
    QStringList* trace;
    QString onRequestAction = QStringLiteral("next"); // next / resolve / reject
    QString onErrorAction = QStringLiteral("next");
    QString onResponseAction = QStringLiteral("next");

    ScriptedInterceptor(QString n, QStringList* t)
        : name(std::move(n))
        , trace(t) {}

    // Stamps an X-Seen-<name> header before acting, so a sent request shows every interceptor that
    // passed it on. "resolve" answers with status 299 and a "from" field, and the network is never
    // reached. "reject" fails with kind `other` and the interceptor's name as message.
    QCoro::Task<Step<Request>> onRequest(Request request) override {
        trace->append(name + QStringLiteral(".request"));
        request.headers.set("X-Seen-" + name.toLatin1(), "1");
        if (onRequestAction == QLatin1String("resolve"))
            co_return Step<Request>::resolve(
                Response{299, {}, {}, nlohmann::json{{"from", name.toStdString()}}, {}});
        if (onRequestAction == QLatin1String("reject"))
            co_return Step<Request>::reject(HttpError(request, std::nullopt, HttpErrorKind::other, name));
        co_return Step<Request>::next(std::move(request));
    }
    QCoro::Task<Step<Response>> onResponse(Response response) override {
        trace->append(name + QStringLiteral(".response"));
        // A rejected response becomes a `badResponse` error with an empty Request and the
        // interceptor's name as message.
        if (onResponseAction == QLatin1String("reject"))
            co_return Step<Response>::reject(
                HttpError(Request{}, response, HttpErrorKind::badResponse, name));
        co_return Step<Response>::next(std::move(response));
    }
    QCoro::Task<Step<HttpError>> onError(HttpError error) override {
        trace->append(name + QStringLiteral(".error"));
        // Rescues the error into a 200 response whose data is marked "rescued".
        if (onErrorAction == QLatin1String("resolve"))
            co_return Step<HttpError>::resolve(Response{200, {}, {}, nlohmann::json{{"rescued", true}}, {}});
        co_return Step<HttpError>::next(std::move(error));
    }
};

// A loopback peer for the shapes of a slow exchange: it reads the request at `readBytes` every
// `readPauseMs` (0: at once), then sends the answer's head and its body but the last `tail` bytes,
// which follow one every `tailPauseMs` (0: never), or hangs up after the first part.
class PacedPeer : public QObject {
public:
    int status = 200;
    bool hangUp = false; // closes once it wrote what it sends at once
    QByteArray body = "{\"done\":true}";
    // Body bytes held back after the head and the first part of the body.
    qsizetype tail = 0;
    int tailPauseMs = 0;
    // When `readPauseMs` is above zero, the bytes taken on each timer tick.
    qsizetype readBytes = 0;
    int readPauseMs = 0;
    // Request body bytes seen so far, updated on every read so a test can follow the upload.
    qsizetype received = 0;

    PacedPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        // One reader serves both the timer path and the readyRead path. Once a socket carries the
        // "answered" property, further input is ignored. The buffer is held by `shared_ptr`
        // because the lambda is copied into a connection.
        const auto take = [this, socket, buffer] {
            if (socket->property("answered").toBool())
                return;
            *buffer += readPauseMs > 0 ? socket->read(readBytes) : socket->readAll();
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : buffer->left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            received = buffer->size() - headEnd - 4;
            // The answer waits until as many body bytes as Content-Length have arrived.
            if (received < length)
                return;
            socket->setProperty("answered", true);
            answer(socket);
        };
        if (readPauseMs > 0) {
            // A small window, so that the upload waits on this reader and not in the system's buffers.
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
            // Capping Qt's own read buffer at `readBytes` stops it from draining the socket faster
            // than the timer reads.
            socket->setReadBufferSize(readBytes);
            auto* reader = new QTimer(socket);
            connect(reader, &QTimer::timeout, socket, take);
            reader->start(readPauseMs);
        } else {
            connect(socket, &QTcpSocket::readyRead, socket, take);
        }
    }
    void answer(QTcpSocket* socket) {
        // The head declares the whole body's length, but only the body minus `tail` is written
        // now. For example, a 20-byte body with tail 4 sends 16 bytes at once.
        const qsizetype first = std::max<qsizetype>(0, body.size() - tail);
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      " X\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body.left(first));
        // Hanging up after the first part leaves the client holding fewer bytes than its
        // Content-Length.
        if (hangUp)
            socket->disconnectFromHost();
        // With no pause the tail is never sent, so the client waits in silence.
        if (tailPauseMs == 0 || first >= body.size())
            return;
        auto* drip = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(first);
        const QByteArray all = body;
        // Sends one held byte per tick until the body is complete, then stops the timer.
        connect(drip, &QTimer::timeout, socket, [socket, drip, sent, all] {
            socket->write(all.mid((*sent)++, 1));
            if (*sent >= all.size())
                drip->stop();
        });
        drip->start(tailPauseMs);
    }
    QTcpServer server_;
};

// What the sockets of the two ends can hold between the peer and a reader that stopped: the
// peer's count of what the network took runs ahead of the reader by about this much.
constexpr qint64 kWireSlack = 8LL * 1024 * 1024;

} // namespace

// The `QTemporaryDir` member holds the image cache folder for the whole test object, so it
// outlives every test function.
class TestHttpClient : public QObject {
    Q_OBJECT
    QTemporaryDir pictureCache;

private slots:
    void initTestCase() {
        // Points the process-wide image cache at this object's temporary folder before any test
        // loads a picture.
        kit::NetworkImageCache::instance().setCacheDirectory(pictureCache.filePath("images"));
    }
    // `mostHeld` is a running maximum across requests. Resetting it before each test function
    // makes each one measure only itself.
    void init() { CappedReader::resetMostHeld(); }

    // One reader takes the answers of the three clients, each under its own cap: an answer past
    // it, declared or sent without end, is cut on the wire, and one of exactly the cap arrives
    // whole. Measured at both ends: what the peer could write before the connection closed, and
    // the most that the client held at once.
    void oneCappedReaderForEveryClient_data() {
        QTest::addColumn<QString>("client"); // rest, rest post, places, pictures
        QTest::addColumn<QString>("shape");  // endless, declared, exact
        QTest::addColumn<qint64>("cap");
        // The caps are read from each client's own constant, so the rows follow a changed cap.
        const qint64 rest = ClientOptions::kDefaultMaxAnswerBytes;
        const qint64 places = PlainClient::kMaxAnswerBytes;
        const qint64 pictures = kit::NetworkImageCache::kMaxImageBytes;
        // Three clients times three shapes give nine rows, plus the POST row below.
        for (const QString shape : {"endless", "declared", "exact"}) {
            QTest::addRow("REST, %s", qPrintable(shape)) << "rest" << shape << rest;
            QTest::addRow("places, %s", qPrintable(shape)) << "places" << shape << places;
            QTest::addRow("pictures, %s", qPrintable(shape)) << "pictures" << shape << pictures;
        }
        // A request with a body starts later than one without; the read-ahead must reach it too.
        QTest::newRow("REST with a body, endless") << "rest post"
                                                   << "endless" << rest;
    }
    void oneCappedReaderForEveryClient() {
        QFETCH(QString, client);
        QFETCH(QString, shape);
        QFETCH(qint64, cap);
        testsupport::FloodPeer::Shape answer;
        // "declared" announces 4 GiB up front, and the other shapes come chunked. "exact" sends
        // precisely the cap, while the other shapes send 128 MiB past it.
        answer.chunked = shape != QLatin1String("declared");
        if (shape == QLatin1String("declared"))
            answer.declaredLength = 4LL * 1024 * 1024 * 1024;
        answer.bodyBytes = shape == QLatin1String("exact") ? cap : cap + 128LL * 1024 * 1024;
        if (client == QLatin1String("pictures")) {
            // The picture rows start with a real 16-pixel red PNG and pad it with zero bytes, so
            // an answer of exactly the cap still decodes as an image.
            answer.prefix = testsupport::pngBytes(Qt::red, 16);
            answer.fill = '\0'; // after the picture's end mark
            answer.contentType = "image/png";
        }
        testsupport::FloodPeer peer(answer);
        // The UI thread is busy for a moment as the answer begins, as a long layout or a keyring
        // prompt keeps it: meanwhile the network thread must not read on past its read-ahead.
        QTimer busy;
        // The timer ticks every millisecond. The first tick after the peer writes anything stops
        // it and blocks the UI thread for 500 ms, once.
        connect(&busy, &QTimer::timeout, this, [&] {
            if (peer.written == 0)
                return;
            busy.stop();
            QThread::msleep(500);
        });
        busy.start(1);
        const bool fits = shape == QLatin1String("exact");
        QString failure;
        qint64 received = -1;
        {
            HttpClient rest(ClientOptions{peer.origin(), 60s});
            PlainClient places;
            places.setTimeout(60s);
            kit::NetworkImageCache::instance().setTimeout(60s);
            try {
                if (client.startsWith(QLatin1String("rest"))) {
                    Request request = client == QLatin1String("rest")
                                          ? Request::make("GET", QStringLiteral("/api/orders/"))
                                          : Request::make("POST", QStringLiteral("/api/orders/"),
                                                          nlohmann::ordered_json{{"status", "waiting"}});
                    // Keeps the success's raw bytes undecoded; only their count is compared with
                    // the cap.
                    request.decodeSuccess = false;
                    received = testsupport::await(rest.send(std::move(request)), 120'000).raw.size();
                } else if (client == QLatin1String("places")) {
                    received = testsupport::await(places.get(peer.url("/places.json")), 120'000).body.size();
                } else {
                    const auto picture =
                        testsupport::await(kit::NetworkImageCache::instance().load(peer.url()), 120'000);
                    failure = picture.errorText;
                    // The picture result carries no size, so a successful load is counted as
                    // exactly the cap.
                    if (picture.ok())
                        received = cap;
                }
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
            if (fits) {
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
                QCOMPARE(received, cap);
            } else {
                // Overflows must fail for every client with a message containing "larger than",
                // whether they were declared or read.
                QVERIFY2(failure.contains(QLatin1String("larger than")), qPrintable(failure));
            }
            // Closed while the client still stands: a refused answer by the client, a whole one by
            // the peer at its end.
            QTRY_VERIFY_WITH_TIMEOUT(peer.closed, 60'000);
        }
        const qint64 wrote = peer.written;
        // An exact answer may reach the cap plus one 64 KB piece. An endless one may run the wire
        // slack past the cap. A declared one is refused from its head, so only the slack may pass.
        // For a 1 MiB cap, endless allows 9 MiB.
        const qint64 mostWire = fits                                ? cap + 64 * 1024
                                : shape == QLatin1String("endless") ? cap + kWireSlack
                                                                    : kWireSlack;
        QVERIFY2(wrote <= mostWire, qPrintable(QStringLiteral("the peer wrote %1 bytes").arg(wrote)));
        // The body taken and what waits in the reply: never more than the cap and a read-ahead or two.
        const qint64 held = CappedReader::mostHeld();
        // A declared answer is refused before any body is kept, so only read-ahead counts. The
        // other shapes may hold the whole cap plus two read-aheads.
        const qint64 mostHeld =
            (shape == QLatin1String("declared") ? 0 : cap) + 2 * CappedReader::kReadAheadBytes;
        QVERIFY2(held <= mostHeld, qPrintable(QStringLiteral("the client held %1 bytes").arg(held)));
    }

    // An answer cut after its head and half its body is a failure whatever its status: the
    // network's when the peer hangs up, a cancellation when the client's sign-out gives up its
    // running requests or a token is cancelled. Never a success with half a body.
    void answersCutAfterTheirHeadFail_data() {
        QTest::addColumn<QString>("client"); // rest, places
        QTest::addColumn<QString>("ending"); // hang up, sign-out, token
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::newRow("the peer hangs up") << "rest"
                                           << "hang up" << 200 << int(HttpErrorKind::connection);
        QTest::newRow("the peer hangs up on an error status")
            << "rest"
            << "hang up" << 500 << int(HttpErrorKind::connection);
        QTest::newRow("the client's sign-out abort") << "rest"
                                                     << "sign-out" << 200 << int(HttpErrorKind::cancelled);
        QTest::newRow("a cancel token") << "rest"
                                        << "token" << 200 << int(HttpErrorKind::cancelled);
        QTest::newRow("places: the peer hangs up") << "places"
                                                   << "hang up" << 200 << -1;
    }
    void answersCutAfterTheirHeadFail() {
        QFETCH(QString, client);
        QFETCH(QString, ending);
        QFETCH(int, status);
        QFETCH(int, kind);
        PacedPeer peer;
        peer.status = status;
        // 64 KB of 'x' inside a JSON string, so an answer cut in half can never parse as JSON.
        peer.body = "{\"items\":\"" + QByteArray(64 * 1024, 'x') + "\"}";
        peer.tail = peer.body.size() / 2;
        // On a hang-up the peer closes after the first half. Otherwise it stays silent until the
        // client gives up.
        peer.hangUp = ending == QLatin1String("hang up");
        const qint64 half = peer.body.size() - peer.tail;
        HttpClient rest(ClientOptions{peer.origin(), 60s});
        PlainClient places;
        places.setTimeout(60s);
        if (client == QLatin1String("places")) {
            // The plain client is checked for the hang-up alone, where it must throw
            // `PlainRequestError`.
            QVERIFY_THROWS_EXCEPTION(
                PlainRequestError,
                testsupport::await(places.get(QUrl(peer.origin() + "/places.json")), 20000));
            return;
        }
        Request request = Request::make("GET", QStringLiteral("/api/orders/"));
        // Every REST row carries a token, but only the "token" row cancels it.
        request.cancelToken = std::make_shared<CancelToken>();
        const auto token = request.cancelToken;
        auto running = rest.send(std::move(request));
        if (!peer.hangUp) {
            // The head and half the body are in the client's hands.
            QTRY_VERIFY_WITH_TIMEOUT(CappedReader::mostHeld() >= half, 20000);
            if (ending == QLatin1String("sign-out"))
                rest.cancelRunning();
            else
                token->cancel();
        }
        try {
            const Response answer = testsupport::await(std::move(running), 20000);
            QFAIL(qPrintable(QStringLiteral("a success of %1 bytes").arg(answer.raw.size())));
        } catch (const HttpError& error) {
            // Kind names are compared for readable failures. Status 0 means no status is reported,
            // even though a head with 200 or 500 already arrived.
            QCOMPARE(kindName(error.kind()), kindName(HttpErrorKind(kind)));
            QCOMPARE(error.status(), 0);
        }
    }

    // An answer past the cap, declared or read, is cut off on the wire and fails as too large,
    // whatever its status; one at the cap arrives whole.
    void answersAreCapped_data() {
        QTest::addColumn<qint64>("declared"); // -1: chunked
        QTest::addColumn<qint64>("body");     // -1: without end
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fits");
        // The same 256 KB is set as `maxAnswerBytes` below.
        const qint64 cap = 256 * 1024;
        QTest::newRow("chunked without end") << qint64(-1) << qint64(-1) << 200 << false;
        QTest::newRow("chunked without end, error status") << qint64(-1) << qint64(-1) << 500 << false;
        // A declared length one past the cap, with no body at all, must be refused from the head
        // alone.
        QTest::newRow("declared past the cap") << cap + 1 << qint64(0) << 200 << false;
        QTest::newRow("chunked, one byte past the cap") << qint64(-1) << cap + 1 << 200 << false;
        QTest::newRow("chunked, exactly the cap") << qint64(-1) << cap << 200 << true;
        QTest::newRow("exactly the cap") << cap << cap << 200 << true;
    }
    void answersAreCapped() {
        QFETCH(qint64, declared);
        QFETCH(qint64, body);
        QFETCH(int, status);
        QFETCH(bool, fits);
        FloodingPeer peer;
        peer.declaredLength = declared;
        peer.bodyBytes = body;
        peer.status = status;
        ClientOptions options{peer.origin(), 20000ms};
        options.maxAnswerBytes = 256 * 1024;
        HttpClient client(options);
        try {
            const Response answer = testsupport::await(client.get(QStringLiteral("/api/orders/")), 20000);
            QVERIFY(fits);
            // An answer that fits arrives whole; at exactly the cap that is 262144 raw bytes.
            QCOMPARE(answer.raw.size(), body);
        } catch (const HttpError& error) {
            QVERIFY2(!fits, error.what());
            QCOMPARE(int(error.kind()), int(HttpErrorKind::tooLarge));
            QCOMPARE(kindName(error.kind()), QStringLiteral("too large"));
            // Aborted on the wire, not read to its end (a body that already came whole is simply
            // not kept).
            if (body < 0 || declared > body)
                QTRY_VERIFY(peer.hungUp);
            // In every failing shape the peer must stop well before 64 MiB, 256 times the cap.
            QVERIFY(peer.written < 64LL * 1024 * 1024);
        }
        // Never more at once than the cap and what the network thread reads ahead.
        QVERIFY2(CappedReader::mostHeld() <= options.maxAnswerBytes + 2 * CappedReader::kReadAheadBytes,
                 qPrintable(QString::number(CappedReader::mostHeld())));
    }
    void failureKinds_data() {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<int>("expectedKind");
        QTest::addColumn<int>("expectedStatus");
        // Status stays 0 for every kind raised before an answer's head.
        QTest::newRow("silent peer times out") << "silent" << int(HttpErrorKind::timeout) << 0;
        QTest::newRow("refused connection") << "refused" << int(HttpErrorKind::connection) << 0;
        QTest::newRow("peer closes at once") << "close" << int(HttpErrorKind::connection) << 0;
        // Error statuses surface as `badResponse`, with the status kept on the error.
        QTest::newRow("500 answer") << "500" << int(HttpErrorKind::badResponse) << 500;
        QTest::newRow("404 answer") << "404" << int(HttpErrorKind::badResponse) << 404;
        QTest::newRow("cancelled while waiting") << "cancel" << int(HttpErrorKind::cancelled) << 0;
        // With no base URL the request fails as `other` without reaching any peer.
        QTest::newRow("no base URL") << "nobase" << int(HttpErrorKind::other) << 0;
        // A file part whose path does not exist fails before sending, so the peer receives
        // nothing.
        QTest::newRow("unreadable file part") << "nofile" << int(HttpErrorKind::other) << 0;
    }
    void failureKinds() {
        QFETCH(QString, peer);
        QFETCH(int, expectedKind);
        QFETCH(int, expectedStatus);
        CannedPeer canned;
        // The canned peer answers only the 500 and 404 rows. Every other row meets silence unless
        // it fails first.
        canned.answer = [&](const QByteArray&) -> QByteArray {
            if (peer == QLatin1String("500"))
                return httpAnswer(500, "application/json", "{\"detail\":\"broken\"}");
            if (peer == QLatin1String("404"))
                return httpAnswer(404, "text/html", "<p>gone</p>");
            return {};
        };
        QString base = canned.origin();
        if (peer == QLatin1String("refused"))
            base = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        if (peer == QLatin1String("nobase"))
            base.clear();
        // Only the silent peer meets the idle limit; the others must fail for their own reason
        // however slowly a loaded machine answers.
        HttpClient client(ClientOptions{base, peer == QLatin1String("silent") ? 300ms : 20000ms});
        Request request = Request::make("GET", QStringLiteral("/api/thing/"));
        if (peer == QLatin1String("nofile")) {
            MultipartForm form;
            form.addFileFromPath(QStringLiteral("logo"), QStringLiteral("/nonexistent/logo.png"));
            request = Request::make("POST", QStringLiteral("/api/thing/"), form);
        }
        if (peer == QLatin1String("cancel")) {
            request.cancelToken = std::make_shared<CancelToken>();
            // Cancels 50 ms in, while the silent peer holds the request open.
            QTimer::singleShot(50, request.cancelToken.get(), &CancelToken::cancel);
            client.setConnectTimeout(10s);
        }
        QElapsedTimer clock;
        clock.start();
        try {
            if (peer == QLatin1String("close")) {
                // This server deletes each accepted socket at once, so the client sees its
                // connection close before any answer.
                QTcpServer closer;
                closer.listen(QHostAddress::LocalHost, 0);
                connect(&closer, &QTcpServer::newConnection, &closer,
                        [&] { delete closer.nextPendingConnection(); });
                HttpClient closing(
                    ClientOptions{QStringLiteral("http://127.0.0.1:%1").arg(closer.serverPort()), 5s});
                // `closing` is a separate client aimed at that server. The request built above
                // still targets /api/thing/.
                testsupport::await(closing.send(request));
            } else {
                testsupport::await(client.send(request));
            }
            QFAIL("the request succeeded");
        } catch (const HttpError& error) {
            QCOMPARE(int(error.kind()), expectedKind);
            QCOMPARE(error.status(), expectedStatus);
            // The error keeps the request it came from, with its target unchanged.
            QCOMPARE(error.request().target, QStringLiteral("/api/thing/"));
            // For the 500 row the decoded JSON body stays on the error's response.
            if (expectedStatus == 500)
                QCOMPARE(error.response()->data["detail"], "broken");
        }
        if (peer == QLatin1String("nofile"))
            QVERIFY(canned.received.isEmpty());
        if (peer == QLatin1String("silent"))
            QVERIFY(clock.elapsed() >= 250);
    }

    // The limit is on silence, either way: whatever keeps moving completes, however long it takes
    // in all; whatever stops, before or after the headers, fails as a time-out.
    void idleLimitIsOnSilence_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("completes");
        QTest::newRow("headers, then silence") << "headers" << false;
        QTest::newRow("all but the last bytes, then silence") << "tail" << false;
        QTest::newRow("an answer that trickles") << "trickle" << true;
        QTest::newRow("an upload the peer reads slowly") << "upload" << true;
    }
    void idleLimitIsOnSilence() {
        QFETCH(QString, shape);
        QFETCH(bool, completes);
        PacedPeer peer;
        Request request = Request::make("GET", QStringLiteral("/api/thing/"));
        if (shape == QLatin1String("headers")) {
            // The whole body is held back and never sent, so silence begins right after the head.
            peer.tail = peer.body.size();
        } else if (shape == QLatin1String("tail")) {
            // All but the last four bytes arrive, then silence.
            peer.tail = 4;
        } else if (shape == QLatin1String("trickle")) {
            // Pauses well inside the limit, slower in all than it.
            peer.tail = 6;
            // Six bytes at 400 ms each take 2.4 s in all, past the 2 s limit, though each gap
            // stays under it.
            peer.tailPauseMs = 400;
        } else {
            // Read 256 KB every 25 ms: over two seconds in all, never a long pause.
            peer.readBytes = 256 * 1024;
            peer.readPauseMs = 25;
            // A 24 MiB string makes the upload about 96 reads of 256 KB, roughly 2.4 s at 25 ms
            // each.
            request = Request::make("POST", QStringLiteral("/api/thing/"),
                                    nlohmann::json{{"blob", std::string(24 * 1024 * 1024, 'x')}});
        }
        // A two-second idle limit for every row.
        HttpClient client(ClientOptions{peer.origin(), 2000ms});
        QElapsedTimer clock;
        clock.start();
        try {
            const Response answer = testsupport::await(client.send(request), 20000);
            QVERIFY(completes);
            QCOMPARE(answer.data["done"], true);
            // The trickle takes longer in all than the limit; the upload at least half of it.
            QVERIFY2(clock.elapsed() > (shape == QLatin1String("trickle") ? 2000 : 1000),
                     qPrintable(QString::number(clock.elapsed())));
        } catch (const HttpError& error) {
            QVERIFY2(!completes, error.what());
            QCOMPARE(int(error.kind()), int(HttpErrorKind::timeout));
            // The time-out message names the idle limit in milliseconds.
            QVERIFY(QString::fromUtf8(error.what()).contains(QLatin1String("nothing moved for 2000 ms")));
        }
    }

    void decodesBodies_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedDump");
        // The dump must keep 50 and 50.0 apart, so the decoder preserves integer and floating
        // types.
        QTest::newRow("integers and reals stay apart")
            << QByteArray("application/json") << QByteArray("{\"a\":50,\"b\":50.0,\"c\":-7}")
            << "{\"a\":50,\"b\":50.0,\"c\":-7}";
        QTest::newRow("json with charset")
            << QByteArray("application/json; charset=utf-8") << QByteArray("[1,\"x\"]") << "[1,\"x\"]";
        QTest::newRow("text stays text") << QByteArray("text/plain") << QByteArray("hello") << "\"hello\"";
        // Invalid JSON is not an error: the body becomes a JSON string of its text.
        QTest::newRow("broken json as text")
            << QByteArray("application/json") << QByteArray("{oops") << "\"{oops\"";
        QTest::newRow("json null is null")
            << QByteArray("application/json") << QByteArray(" null ") << "null";
        QTest::newRow("nul byte ends no json")
            << QByteArray("application/json") << QByteArray(" null\0]]}", 9)
            << QString("\" null\\u0000]]}\"");
        // An empty body decodes to null even when labelled JSON.
        QTest::newRow("empty body is null") << QByteArray("application/json") << QByteArray() << "null";
    }
    void decodesBodies() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedDump);
        CannedPeer canned;
        canned.answer = [&](const QByteArray&) { return httpAnswer(200, contentType, body); };
        HttpClient client(ClientOptions{canned.origin(), 5s});
        const Response response = testsupport::await(client.get(QStringLiteral("/x/")));
        QCOMPARE(response.status, 200);
        QCOMPARE(QString::fromStdString(response.data.dump()), expectedDump);
        // `raw` keeps the exact bytes received, whatever the decoding did.
        QCOMPARE(response.raw, body);
    }

    // A request that reads its own answers gets a success's bytes alone; a failure is decoded
    // as always, for the steps that read it.
    void keepsASuccessUndecodedWhenAsked_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("success") << 200;
        QTest::newRow("failure") << 404;
    }
    void keepsASuccessUndecodedWhenAsked() {
        QFETCH(int, status);
        const QByteArray body("{\"detail\":\"x\"}");
        CannedPeer canned;
        canned.answer = [&](const QByteArray&) { return httpAnswer(status, "application/json", body); };
        HttpClient client(ClientOptions{canned.origin(), 5s});
        Request request = Request::make("GET", QStringLiteral("/x/"));
        request.decodeSuccess = false;
        try {
            const Response response = testsupport::await(client.send(std::move(request)));
            QCOMPARE(status, 200);
            // With `decodeSuccess` off, `data` stays null and only `raw` holds the body.
            QVERIFY(response.data.is_null());
            QCOMPARE(response.raw, body);
        } catch (const HttpError& error) {
            QCOMPARE(status, 404);
            QVERIFY(error.response());
            // The failure's response is still decoded, so its data dumps back to the same JSON
            // text.
            QCOMPARE(QString::fromStdString(error.response()->data.dump()), QString::fromUtf8(body));
        }
    }

    void addresses_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QString>("expected");
        // Base and target join with a single slash, keeping the base path.
        QTest::newRow("base path kept") << "http://h:1/v1"
                                        << "/api/a/" << QStringList{} << "http://h:1/v1/api/a/";
        QTest::newRow("base with a trailing slash") << "http://h:1/"
                                                    << "/api/a/" << QStringList{} << "http://h:1/api/a/";
        QTest::newRow("base path with a trailing slash")
            << "http://h:1/v1/"
            << "/api/a/" << QStringList{} << "http://h:1/v1/api/a/";
        QTest::newRow("target without a leading slash")
            << "http://h:1/v1"
            << "api/a/" << QStringList{} << "http://h:1/v1/api/a/";
        // A target with its own scheme and host ignores the base entirely.
        QTest::newRow("full address unchanged")
            << "http://h:1"
            << "https://other:2/p/?page=2" << QStringList{} << "https://other:2/p/?page=2";
        QTest::newRow("query values encoded")
            << "http://h:1"
            << "/s/" << QStringList{"q", "a+b,c d&e"} << "http://h:1/s/?q=a%2Bb%2Cc%20d%26e";
        // Added pairs follow the target's own query after an '&'.
        QTest::newRow("query added to a target query")
            << "http://h:1"
            << "/s/?status=waiting" << QStringList{"page", "2"} << "http://h:1/s/?status=waiting&page=2";
    }
    void addresses() {
        QFETCH(QString, base);
        QFETCH(QString, target);
        QFETCH(QStringList, query);
        QFETCH(QString, expected);
        HttpClient client(ClientOptions{base, 1s});
        Request request = Request::make("GET", target);
        // The list is read as key, value pairs; an odd entry left at the end is ignored.
        for (qsizetype i = 0; i + 1 < query.size(); i += 2)
            request.query.append({query[i], query[i + 1]});
        QCOMPARE(client.urlFor(request).toString(QUrl::FullyEncoded), expected);
    }

    // A next-page link is followed on the base URL's origin, whatever scheme or host the service
    // wrote in it; its path already holds the base path.
    void linksOnTheBaseOrigin_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same origin") << "http://h:1"
                                     << "http://h:1/o/?page=2"
                                     << "http://h:1/o/?page=2";
        QTest::newRow("another scheme") << "https://h"
                                        << "http://h/o/?page=2"
                                        << "https://h/o/?page=2";
        // Host and port come from the base, not from the link.
        QTest::newRow("another host and port") << "http://h:1"
                                               << "http://backend.internal:8000/o/?page=2"
                                               << "http://h:1/o/?page=2";
        // The link's path already holds /v1, so the base path is not added again, and the encoded
        // "%26" stays encoded.
        QTest::newRow("a base path, already in the link") << "https://h/v1/"
                                                          << "http://in:8000/v1/o/?page=2&s=a%26b"
                                                          << "https://h/v1/o/?page=2&s=a%26b";
        // User credentials and the fragment are dropped.
        QTest::newRow("no user, no fragment") << "http://h:1"
                                              << "http://u:pw@x/o/?page=2#top"
                                              << "http://h:1/o/?page=2";
        // A bare path is taken as it stands on the base origin.
        QTest::newRow("a path alone") << "http://h:1/v1"
                                      << "/v1/o/?page=3"
                                      << "http://h:1/v1/o/?page=3";
    }
    void linksOnTheBaseOrigin() {
        QFETCH(QString, base);
        QFETCH(QString, link);
        QFETCH(QString, expected);
        HttpClient client(ClientOptions{base, 1s});
        QCOMPARE(client.onBaseOrigin(link), expected);
    }

    // Qt opens at most six connections to a host: a request given up (timed out, cancelled, or
    // ended with its session) must free its own, or seven of them stop every later request.
    void givenUpRequestsFreeTheirConnections_data() {
        QTest::addColumn<QString>("giveUp");
        QTest::newRow("timed out") << "timeout";
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("all running given up") << "all";
    }
    // Seven stalled requests run one after another, then a normal one. If any abandoned request
    // kept its connection, that last request could not connect and would fail after 20 s.
    void givenUpRequestsFreeTheirConnections() {
        QFETCH(QString, giveUp);
        CannedPeer canned;
        std::shared_ptr<CancelToken> token;
        HttpClient client(ClientOptions{canned.origin(), giveUp == QLatin1String("timeout") ? 200ms : 60s});
        // The peer answers everything but /stall/. For a stall it starts the chosen give-up on the
        // next turn, once the request is known to be on the wire.
        canned.answer = [&](const QByteArray& line) -> QByteArray {
            if (!line.contains("/stall/"))
                return httpAnswer(200, "application/json", "{\"done\":true}");
            // Given up once it is on the wire, holding its connection.
            if (giveUp == QLatin1String("cancel"))
                QTimer::singleShot(0, token.get(), &CancelToken::cancel);
            // `cancelRunning` gives up every running request of the client.
            if (giveUp == QLatin1String("all"))
                QTimer::singleShot(0, &client, &HttpClient::cancelRunning);
            return {};
        };
        for (int i = 0; i < 7; ++i) {
            Request request = Request::make("GET", QStringLiteral("/api/stall/"));
            // A new token for each request; the peer's lambda cancels whichever one is current
            // through the captured reference.
            token = std::make_shared<CancelToken>();
            if (giveUp == QLatin1String("cancel"))
                request.cancelToken = token;
            try {
                testsupport::await(client.send(std::move(request)), 20000);
                QFAIL("a stalled request succeeded");
            } catch (const HttpError& error) {
                QCOMPARE(int(error.kind()),
                         int(giveUp == QLatin1String("timeout") ? HttpErrorKind::timeout
                                                                : HttpErrorKind::cancelled));
            }
        }
        // Every stalled request reached the peer, so each held a connection when it was given up.
        QCOMPARE(canned.received.size(), 7);
        client.setConnectTimeout(60s);
        const Response answer = testsupport::await(client.get(QStringLiteral("/api/ok/")), 20000);
        QCOMPARE(answer.data["done"], true);
    }

    // Giving up the running requests leaves the ones sent afterwards alone.
    void cancelRunningSparesLaterRequests() {
        CannedPeer canned;
        canned.answer = [](const QByteArray& line) -> QByteArray {
            return line.contains("/stall/") ? QByteArray()
                                            : httpAnswer(200, "application/json", "{\"done\":true}");
        };
        HttpClient client(ClientOptions{canned.origin(), 60s});
        auto stalled = client.get(QStringLiteral("/api/stall/"));
        // Waits until the stalled request is on the wire before giving it up.
        QTRY_COMPARE(canned.received.size(), 1);
        client.cancelRunning();
        // Sent after `cancelRunning`, so that call must not reach it.
        auto later = client.get(QStringLiteral("/api/ok/"));
        try {
            testsupport::await(std::move(stalled), 20000);
            QFAIL("the stalled request succeeded");
        } catch (const HttpError& error) {
            QCOMPARE(int(error.kind()), int(HttpErrorKind::cancelled));
        }
        QCOMPARE(testsupport::await(std::move(later), 20000).data["done"], true);
    }

    // The plain client's time-out frees the connection too.
    void plainClientStallsFreeTheirConnections() {
        CannedPeer canned;
        canned.answer = [](const QByteArray& line) -> QByteArray {
            return line.contains("/stall/") ? QByteArray() : httpAnswer(200, "text/plain", "done");
        };
        PlainClient client;
        client.setTimeout(200ms);
        // Seven stalls at 200 ms each, one past the connection limit; a normal request afterwards
        // must still get through.
        for (int i = 0; i < 7; ++i)
            QVERIFY_THROWS_EXCEPTION(
                PlainRequestError, testsupport::await(client.get(QUrl(canned.origin() + "/stall/")), 20000));
        client.setTimeout(60s);
        const PlainResponse answer = testsupport::await(client.get(QUrl(canned.origin() + "/ok/")), 20000);
        QCOMPARE(answer.body, "done");
    }

    void interceptorSteps_data() {
        QTest::addColumn<QString>("script"); // first.step=action
        QTest::addColumn<int>("peerStatus");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("trace");
        QTest::addColumn<int>("requestsSent");
        // Request steps run in the order the interceptors were added, a then b, and response and
        // error steps run in that same order.
        QTest::newRow("pass on") << "" << 200 << "ok"
                                 << QStringList{"a.request", "b.request", "a.response", "b.response"} << 1;
        // A resolved request skips b and the network entirely, so nothing is sent.
        QTest::newRow("request resolved")
            << "a.request=resolve" << 200 << "resolved" << QStringList{"a.request"} << 0;
        QTest::newRow("request rejected")
            << "a.request=reject" << 200 << "error a" << QStringList{"a.request"} << 0;
        // a's error step rescues the 500, so b's error step never runs.
        QTest::newRow("error resolved")
            << "a.error=resolve" << 500 << "rescued" << QStringList{"a.request", "b.request", "a.error"} << 1;
        QTest::newRow("error passed on") << "" << 500 << "error status"
                                         << QStringList{"a.request", "b.request", "a.error", "b.error"} << 1;
        QTest::newRow("response rejected") << "a.response=reject" << 200 << "error a"
                                           << QStringList{"a.request", "b.request", "a.response"} << 1;
    }
    void interceptorSteps() {
        QFETCH(QString, script);
        QFETCH(int, peerStatus);
        QFETCH(QString, outcome);
        QFETCH(QStringList, trace);
        QFETCH(int, requestsSent);
        CannedPeer canned;
        canned.answer = [&](const QByteArray&) { return httpAnswer(peerStatus, "application/json", "{}"); };
        HttpClient client(ClientOptions{canned.origin(), 5s});
        QStringList seen;
        auto a = std::make_shared<ScriptedInterceptor>(QStringLiteral("a"), &seen);
        auto b = std::make_shared<ScriptedInterceptor>(QStringLiteral("b"), &seen);
        if (script == QLatin1String("a.request=resolve"))
            a->onRequestAction = QStringLiteral("resolve");
        if (script == QLatin1String("a.request=reject"))
            a->onRequestAction = QStringLiteral("reject");
        if (script == QLatin1String("a.error=resolve"))
            a->onErrorAction = QStringLiteral("resolve");
        if (script == QLatin1String("a.response=reject"))
            a->onResponseAction = QStringLiteral("reject");
        client.addInterceptor(a);
        client.addInterceptor(b);
        QString got;
        try {
            const Response r = testsupport::await(client.get(QStringLiteral("/x/")));
            // A resolved response carries "from" and a rescued one carries "rescued"; anything
            // else passed through untouched.
            got = r.data.contains("from")      ? QStringLiteral("resolved")
                  : r.data.contains("rescued") ? QStringLiteral("rescued")
                                               : QStringLiteral("ok");
        } catch (const HttpError& e) {
            // A `badResponse` whose message is not "a" comes from the peer's status. An
            // interceptor's rejection carries that interceptor's name instead.
            got = e.kind() == HttpErrorKind::badResponse && e.message() != QLatin1String("a")
                      ? QStringLiteral("error status")
                      : QStringLiteral("error ") + e.message();
        }
        QCOMPARE(got, outcome);
        QCOMPARE(seen, trace);
        QCOMPARE(canned.received.size(), requestsSent);
        if (requestsSent == 1) {
            // Both headers reach the wire, so each interceptor's changed request went on to the
            // next.
            QVERIFY(canned.received[0].contains("X-Seen-a: 1"));
            QVERIFY(canned.received[0].contains("X-Seen-b: 1"));
        }
    }

    void redirectsStayInTheOrigin_data() {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin followed") << true;
        QTest::newRow("other origin refused") << false;
    }
    void redirectsStayInTheOrigin() {
        QFETCH(bool, sameOrigin);
        CannedPeer api;
        CannedPeer elsewhere;
        elsewhere.answer = [](const QByteArray&) {
            return httpAnswer(200, "application/json", "{\"where\":\"elsewhere\"}");
        };
        // The same-origin row uses a relative Location. The other points at a second loopback peer
        // on another port.
        const QByteArray location =
            sameOrigin ? QByteArray("/final/") : (elsewhere.origin() + "/final/").toLatin1();
        api.answer = [&](const QByteArray& line) {
            if (line.contains("/final/"))
                return httpAnswer(200, "application/json", "{\"where\":\"api\"}");
            return httpAnswer(302, "text/plain", "", "Location: " + location + "\r\n");
        };
        HttpClient client(ClientOptions{api.origin(), 5s});
        Request request = Request::make("GET", QStringLiteral("/start/"));
        // On the same origin the redirect must keep the Authorization header.
        request.headers.set("Authorization", "Bearer secret-token");
        try {
            const Response r = testsupport::await(client.send(request));
            QVERIFY(sameOrigin);
            QCOMPARE(r.data["where"], "api");
            QCOMPARE(api.received.size(), 2);
            QVERIFY(api.received[1].contains("Authorization: Bearer secret-token"));
        } catch (const HttpError& e) {
            QVERIFY2(!sameOrigin, e.what());
            // A refused redirect's error text must not include the credential.
            QVERIFY(!QString::fromUtf8(e.what()).contains(QLatin1String("secret-token")));
        }
        // In both rows the other origin is never contacted.
        QVERIFY(elsewhere.received.isEmpty());
    }

    void multipartBodyIsRebuiltForEverySend() {
        QTemporaryFile file;
        QVERIFY(file.open());
        // The file's bytes include a NUL, a CRLF, a line shaped like a boundary and a 0xff byte,
        // so the part must be copied byte for byte. Subtracting one from `sizeof` drops the
        // literal's closing NUL and keeps the inner one.
        static const char kFileBytes[] = "\x00\x01"
                                         "binary\r\n--not-a-boundary\xff";
        const QByteArray fileBytes(kFileBytes, sizeof kFileBytes - 1);
        file.write(fileBytes);
        file.flush();
        MultipartForm form;
        form.addField(QStringLiteral("vendor_name"), QStringLiteral("رستورانت \"خوب\""));
        form.addFile(QStringLiteral("logo"), QStringLiteral("logo.jpg"), QByteArray("jpeg-bytes"),
                     "image/jpeg");
        form.addFileFromPath(QStringLiteral("vendor_license"), file.fileName(),
                             QStringLiteral("licence.pdf"));
        CannedPeer canned;
        canned.answer = [](const QByteArray&) { return httpAnswer(200, "application/json", "{}"); };
        HttpClient client(ClientOptions{canned.origin(), 5s});
        const Request request = Request::make("PATCH", QStringLiteral("/api/vendor/vendor-details/"), form);
        // The same request is sent twice; the second body must come out whole too, file part
        // included.
        testsupport::await(client.send(request));
        testsupport::await(client.send(request));
        QCOMPARE(canned.received.size(), 2);
        for (const QByteArray& raw : canned.received) {
            const qsizetype at = raw.indexOf("boundary=");
            QVERIFY(at > 0);
            // The boundary is read from the Content-Type header, from just after "boundary=" (9
            // characters) to the end of that line.
            const QByteArray boundary = raw.mid(at + 9, raw.indexOf("\r\n", at) - at - 9);
            const QByteArray body = raw.mid(raw.indexOf("\r\n\r\n") + 4);
            const QByteArray expected =
                "--" + boundary + "\r\nContent-Disposition: form-data; name=\"vendor_name\"\r\n\r\n" +
                QStringLiteral("رستورانت \"خوب\"").toUtf8() + "\r\n--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"logo\"; filename=\"logo.jpg\"\r\nContent-Type: "
                "image/jpeg\r\n\r\njpeg-bytes\r\n--" +
                boundary +
                "\r\nContent-Disposition: form-data; name=\"vendor_license\"; filename=\"licence.pdf\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" +
                fileBytes + "\r\n--" + boundary + "--\r\n";
            QCOMPARE(body, expected);
        }
    }

    // A picked file's name cannot end its parameter, add a header or start a part.
    void partHeadersEscapeFileNames_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("plain") << "logo.jpg" << QByteArray("filename=\"logo.jpg\"");
        // Quotes and backslashes are escaped with a backslash.
        QTest::newRow("quote") << "a\"b.jpg" << QByteArray("filename=\"a\\\"b.jpg\"");
        QTest::newRow("trailing backslash") << "a\\" << QByteArray("filename=\"a\\\\\"");
        // CR and LF are removed, so the name stays inside its own header line.
        QTest::newRow("line breaks dropped") << "x.jpg\"\r\nContent-Type: text/html\r\n\r\nhi"
                                             << QByteArray("filename=\"x.jpg\\\"Content-Type: text/htmlhi\"");
    }
    void partHeadersEscapeFileNames() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, header);
        MultipartForm form;
        form.addFile(QStringLiteral("logo"), fileName, QByteArray("jpeg-bytes"), "image/jpeg");
        CannedPeer canned;
        canned.answer = [](const QByteArray&) { return httpAnswer(200, "application/json", "{}"); };
        HttpClient client(ClientOptions{canned.origin(), 5s});
        testsupport::await(client.send(Request::make("POST", QStringLiteral("/up/"), form)));
        QCOMPARE(canned.received.size(), 1);
        const QByteArray raw = canned.received.first();
        const QByteArray body = raw.mid(raw.indexOf("\r\n\r\n") + 4);
        const QList<QByteArray> lines = body.split('\n');
        // Boundary, disposition, content type, blank line, content, closing boundary.
        QCOMPARE(lines.size(), 7);
        // Each line keeps its '\r', since the split is on '\n' alone.
        QCOMPARE(lines[1], "Content-Disposition: form-data; name=\"logo\"; " + header + "\r");
        QCOMPARE(lines[2], "Content-Type: image/jpeg\r");
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
