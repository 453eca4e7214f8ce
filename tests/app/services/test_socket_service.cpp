#include "manual_timer.h"
#include "support/await.h"
#include "support/websocket_peer.h"

#include <infrastructure/services/socker_models/subscribe_vendor_message.h>
#include <infrastructure/services/socket_codec.h>
#include <infrastructure/services/socket_service.h>

#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <climits>

using namespace orvane;
using nlohmann::json;

namespace {

using testsupport::Peer;

// A loopback port on which nothing listens.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestSocketService : public QObject {
    Q_OBJECT
    ManualTimer* timer = nullptr;
    std::unique_ptr<SocketService> socket;
    QStringList events; // "data:<json>" or "error:<text>", in order

    bool open(const QString& url) { return testsupport::await(socket->connect(url)); }

private slots:
    void init() {
        auto t = std::make_unique<ManualTimer>();
        timer = t.get();
        socket = std::make_unique<SocketService>(std::move(t));
        events.clear();
        connect(socket.get(), &SocketService::messageReceived, this,
                [this](const json& m) { events << "data:" + QString::fromStdString(m.dump()); });
        connect(socket.get(), &SocketService::messageError, this,
                [this](const QString& e) { events << "error:" + e; });
    }
    void cleanup() { socket.reset(); }

    void refusedThenBackOffThenResetAfterSuccess() {
        const quint16 port = closedPort();
        const QString url = QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=abc").arg(port);
        QCOMPARE(open(url), false);
        QCOMPARE(events.size(), 1);
        QVERIFY2(events[0].startsWith("error:Connection failed: "), qPrintable(events[0]));
        QVERIFY(!socket->isConnectedTo(url));
        for (int attempt = 1; attempt <= 42; ++attempt) {
            timer->fire();
            QTRY_COMPARE(timer->delays.size(), attempt + 1);
        }
        QList<qint64> expected{1, 2, 4, 8, 16};
        while (expected.size() < timer->delays.size())
            expected.append(30);
        QCOMPARE(timer->delays, expected);
        QCOMPARE(events.size(), 43);

        Peer peer;
        QVERIFY(peer.listen(port));
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(url));
        QCOMPARE(socket->attempts(), 0);
        QVERIFY(!timer->isActive());
        peer.clients.first()->close();
        QTRY_COMPARE(timer->delays.size(), 44);
        QCOMPARE(timer->delays.last(), 1); // back to the first step after a success
        QVERIFY(!socket->isConnectedTo(url));
    }

    void disconnectDuringPendingReconnectEndsEverything() {
        QCOMPARE(open(QStringLiteral("ws://127.0.0.1:%1/").arg(closedPort())), false);
        QVERIFY(timer->isActive());
        socket->disconnect();
        QVERIFY(!timer->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(timer->delays.size(), 1);
        QCOMPARE(events.size(), 1);
    }

    void disconnectClosesWithNormalCodeAndSchedulesNothing() {
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        QVERIFY(socket->isConnectedTo(peer.url()));
        socket->disconnect();
        QTRY_COMPARE(peer.closeCodes, QList<int>{1000});
        QCoreApplication::processEvents();
        QVERIFY(timer->delays.isEmpty());
        QVERIFY(!socket->isConnectedTo(peer.url()));
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QCOMPARE(events, QStringList{"error:Not connected"});
    }

    void isConnectedToIsExact() {
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(!socket->isConnectedTo(peer.url()));
        QVERIFY(open(peer.url()));
        QVERIFY(socket->isConnectedTo(peer.url()));
        QVERIFY(!socket->isConnectedTo(peer.url() + "&x=1"));
        QVERIFY(!socket->isConnectedTo(peer.url().toUpper()));
        QVERIFY(!socket->isConnectedTo(QString()));
    }

    void dropsScheduleReconnects_data() {
        QTest::addColumn<bool>("abort");
        QTest::addColumn<QList<qint64>>("delays");
        QTest::addColumn<int>("errors");
        QTest::newRow("closed by the peer") << false << QList<qint64>{1} << 0;
        // An error and then the end: each runs the disconnect handling, so the wait is 2 s.
        QTest::newRow("connection lost") << true << QList<qint64>{1, 2} << 1;
    }

    void dropsScheduleReconnects() {
        QFETCH(bool, abort);
        QFETCH(QList<qint64>, delays);
        QFETCH(int, errors);
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        if (abort)
            peer.clients.first()->abort();
        else
            peer.clients.first()->close();
        QTRY_VERIFY(!timer->delays.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(timer->delays, delays);
        QCOMPARE(events.size(), errors);
        QVERIFY(!socket->isConnectedTo(peer.url()));
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(peer.url()));
    }

    void incomingFrames_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("event");
        QTest::newRow("not JSON") << "hello"
                                  << "error:Failed to parse WebSocket message: ";
        QTest::newRow("list of two numbers") << "[1, 2.5]"
                                             << "data:[1,2.5]";
        QTest::newRow("a bare number") << "42"
                                       << "data:42";
        QTest::newRow("a text") << "\"hi\""
                                << "data:\"hi\"";
        QTest::newRow("new order")
            << "{\"type\":\"NEW_ORDER\",\"data\":{\"id\":5,\"delivery_cost\":50.0}}"
            << "data:{\"data\":{\"delivery_cost\":50.0,\"id\":5},\"type\":\"NEW_ORDER\"}";
        QTest::newRow("cut short") << "{\"type\":\"NEW_ORD"
                                   << "error:Failed to parse WebSocket message: ";
        QTest::newRow("nested deep") << QString(100000, u'[') << "error:Failed to parse WebSocket message: ";
    }

    void incomingFrames() {
        QFETCH(QString, frame);
        QFETCH(QString, event);
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        peer.clients.first()->sendTextMessage(frame);
        peer.clients.first()->sendTextMessage(QStringLiteral("{}"));
        QTRY_COMPARE(events.size(), 2);
        QVERIFY2(events[0].startsWith(event), qPrintable(events[0]));
        QCOMPARE(events[1], "data:{}"); // the channel stayed open
        QVERIFY(socket->isConnectedTo(peer.url()));
    }

    void binaryFrameIsAnErrorAndTheChannelStays() {
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        peer.clients.first()->sendBinaryMessage("{}");
        QTRY_COMPARE(events.size(), 1);
        QVERIFY(events[0].startsWith("error:Failed to parse WebSocket message: "));
        QVERIFY(socket->isConnectedTo(peer.url()));
    }

    void textSentWhileOpeningGoesOnceOpen() {
        Peer peer;
        QVERIFY(peer.listen());
        auto opening = socket->connect(peer.url());
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QVERIFY(testsupport::await(std::move(opening)));
        QTRY_COMPARE(peer.received,
                     QStringList{"{\"type\":\"SUBSCRIBE_VENDOR\",\"data\":{\"vendorId\":12}}"});
        QVERIFY(events.isEmpty());
    }

    void textSentWhileOpeningIsReportedWhenOpeningFails() {
        auto opening = socket->connect(QStringLiteral("ws://127.0.0.1:%1/").arg(closedPort()));
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QVERIFY(!testsupport::await(std::move(opening)));
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].startsWith("error:Connection failed: "));
        QVERIFY(events[1].startsWith("error:Send failed: "));
    }

    void newAddressIsTheOneReconnectsUse() {
        Peer peer;
        QVERIFY(peer.listen());
        const QString first = peer.url("token=old"), refreshed = peer.url("token=new");
        QVERIFY(open(first));
        QVERIFY(open(refreshed)); // the open channel stays
        QCOMPARE(peer.addresses.size(), 1);
        QVERIFY(socket->isConnectedTo(first));
        QVERIFY(!socket->isConnectedTo(refreshed));
        peer.clients.first()->close(QWebSocketProtocol::CloseCodeGoingAway);
        QTRY_COMPARE(timer->delays, QList<qint64>{1});
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(refreshed));
        QCOMPARE(peer.addresses, (QStringList{first, refreshed}));
    }

    void invalidAddressFailsWithoutThrowing_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("no URI") << "ws://exa mple:99999/?token=abc";
        QTest::newRow("not a WebSocket scheme") << "http://127.0.0.1:1/?token=abc";
    }

    void invalidAddressFailsWithoutThrowing() {
        QFETCH(QString, url);
        QCOMPARE(open(url), false);
        QCOMPARE(events.size(), 1);
        QVERIFY(events[0].startsWith("error:Connection failed: "));
        QVERIFY2(!events[0].contains("abc"), qPrintable(events[0]));
        QCOMPARE(timer->delays, QList<qint64>{1});
    }

    void reconnectDelays_data() {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("seconds");
        const QList<std::pair<int, int>> rows{{0, 1},  {1, 2},  {2, 4},   {3, 8},        {4, 16},
                                              {5, 30}, {6, 30}, {40, 30}, {INT_MAX, 30}, {-1, 1}};
        for (const auto& [attempts, seconds] : rows)
            QTest::addRow("%d", attempts) << attempts << seconds;
    }

    void reconnectDelays() {
        QFETCH(int, attempts);
        QFETCH(int, seconds);
        QCOMPARE(SocketService::reconnectDelay(attempts).count(), seconds);
    }

    void secretsOfTheAddressAreHidden_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        const QString url = "ws://h:1/ws/vendor/?token=eyJ.a%2Bb.c";
        QTest::newRow("raw token") << "failed for ws://h:1/ws/vendor/?token=eyJ.a+b.c" << url
                                   << "failed for ws://h:1/ws/vendor/?token=***";
        QTest::newRow("encoded token")
            << "GET /ws/vendor/?token=eyJ.a%2Bb.c" << url << "GET /ws/vendor/?token=***";
        QTest::newRow("no secret") << "Connection refused" << url << "Connection refused";
        QTest::newRow("password") << "to ws://u:pw1@h/"
                                  << "ws://u:pw1@h/"
                                  << "to ws://u:***@h/";
        QTest::newRow("no address") << "token=abc"
                                    << ""
                                    << "token=abc";
    }

    void secretsOfTheAddressAreHidden() {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(hideUrlSecrets(text, url), shown);
    }
};

QTEST_GUILESS_MAIN(TestSocketService)
#include "test_socket_service.moc"
