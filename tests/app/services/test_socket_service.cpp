/*
 * Tests SocketService, the realtime channel client, against loopback far ends: a port with nothing
 * listening, a HandshakePeer that accepts TCP but refuses or ignores the upgrade, and the support
 * Peer and SilentPeer WebSocket servers. init builds a fresh service for each test and hands it
 * three ManualTimer objects: reconnect back-off, liveness (the ping interval and the wait for its
 * answer), and trial (the opening's limit, then the 30 s proof period). Tests fire these timers by
 * hand and compare the delays each was armed with, so no test waits in real time. Every
 * messageReceived and messageError lands in events, in order, as "data:" or "error:" text.
 */
#include "manual_timer.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/gate.h"
#include "support/websocket_peer.h"

#include <infrastructure/services/socker_models/subscribe_vendor_message.h>
#include <infrastructure/services/socket_codec.h>
#include <infrastructure/services/socket_service.h>

#include <QCoro/QCoroTimer>
#include <QTcpServer>
#include <QTcpSocket>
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
    // Listening on port 0 lets the system pick a free loopback port. The probe stops listening
    // when it is destroyed at return, so the number returned names a port with nothing behind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A far end that accepts each connection and answers its upgrade request with `status` (a
// refusal), or never answers when status is 0.
class HandshakePeer : public QObject {
public:
    // The HTTP status written back once the upgrade request's headers have arrived. For example,
    // 401 sends "HTTP/1.1 401 Refused"; 0 sends nothing, so the opening hangs.
    int status = 0;
    // Accepted TCP connections, one per opening that reached this peer. The renewal test expects 2
    // when the renewed address points back here.
    int connections = 0;
    // Connections whose far side went away; tests use it to see that the service gave the socket
    // up.
    int ended = 0;
    QTcpServer server;

    bool listen() {
        // One newConnection signal can stand for several queued connections, so the loop drains
        // them all.
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* c = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(c, &QTcpSocket::readyRead, this, [this, c] {
                    // Each read is checked for the blank line that ends the request headers. With
                    // status 0 the peer stays silent, leaving the service's trial timer to give
                    // the opening up.
                    if (!c->readAll().contains("\r\n\r\n") || status == 0)
                        return;
                    // Empty body with an explicit zero length, so the client sees a complete
                    // refusal rather than a stalled reply.
                    c->write("HTTP/1.1 " + QByteArray::number(status) +
                             " Refused\r\nContent-Length: 0\r\n\r\n");
                });
                QObject::connect(c, &QTcpSocket::disconnected, this, [this, c] {
                    ++ended;
                    // deleteLater defers the deletion until after the disconnected signal that is
                    // still running on c.
                    c->deleteLater();
                });
            }
        });
        // Port 0 again; url reads the chosen port back from serverPort.
        return server.listen(QHostAddress::LocalHost, 0);
    }
    // The token goes into the query, so tests can pass one containing "secret" and check that no
    // event text carries it.
    QString url(const QString& token) const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=%2").arg(server.serverPort()).arg(token);
    }
};

} // namespace

class TestSocketService : public QObject {
    Q_OBJECT
    ManualTimer* timer = nullptr;
    ManualTimer* liveness = nullptr; // the next ping, or the wait for its answer
    ManualTimer* trial = nullptr;    // the opening's limit, then the open channel's 30 s
    std::unique_ptr<SocketService> socket;
    QStringList events; // "data:<json>" or "error:<text>", in order

    // Awaits the service's connect: true once the channel opened, false when the opening failed or
    // was replaced.
    bool open(const QString& url) { return testsupport::await(socket->connect(url)); }

private slots:
    // A fresh service per test, so back-off counts, armed delays and recorded events never carry
    // over between tests.
    void init() {
        auto t = std::make_unique<ManualTimer>();
        timer = t.get();
        auto l = std::make_unique<ManualTimer>();
        liveness = l.get();
        auto tr = std::make_unique<ManualTimer>();
        trial = tr.get();
        // The constructor takes the timers by position: reconnect, liveness, trial.
        socket = std::make_unique<SocketService>(std::move(t), std::move(l), std::move(tr));
        events.clear();
        connect(socket.get(), &SocketService::messageReceived, this,
                [this](const json& m) { events << "data:" + QString::fromStdString(m.dump()); });
        connect(socket.get(), &SocketService::messageError, this,
                [this](const QString& e) { events << "error:" + e; });
    }
    // Resetting the service here means the timer pointers are not used again until init replaces
    // them.
    void cleanup() { socket.reset(); }

    void refusedThenBackOffThenResetAfterSuccess() {
        const quint16 port = closedPort();
        const QString url = QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=abc").arg(port);
        // The first failed opening counts as attempt 0 and arms the 1 s delay.
        QCOMPARE(open(url), false);
        QCOMPARE(events.size(), 1);
        QVERIFY2(events[0].startsWith("error:Connection failed: "), qPrintable(events[0]));
        QVERIFY(!socket->isConnectedTo(url));
        // Each fire retries the closed port, which fails again and arms the next delay. After 42
        // fires there are 43 delays and 43 errors.
        for (int attempt = 1; attempt <= 42; ++attempt) {
            timer->fire();
            // The retry completes asynchronously, so the check waits until the failure has armed
            // its delay.
            QTRY_COMPARE(timer->delays.size(), attempt + 1);
        }
        // The delay doubles for the first five attempts, then stays at 30 s: 1, 2, 4, 8, 16, 30,
        // 30 and so on, up to 43 entries.
        QList<qint64> expected{1, 2, 4, 8, 16};
        while (expected.size() < timer->delays.size())
            expected.append(30);
        QCOMPARE(timer->delays, expected);
        QCOMPARE(events.size(), 43);

        Peer peer;
        // The peer listens on the very port that was closed, so the next retry at the same address
        // succeeds.
        QVERIFY(peer.listen(port));
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(url));
        QCOMPARE(socket->attempts(), 43); // an opening alone does not reset the back-off
        // An open channel leaves no reconnect pending.
        QVERIFY(!timer->isActive());
        // Once open, trial is re-armed for the 30 s after which the channel counts as steady.
        QCOMPARE(trial->delays.last(), 30);
        trial->fire(); // open for 30 s
        QCOMPARE(socket->attempts(), 0);
        peer.clients.first()->close();
        QTRY_COMPARE(timer->delays.size(), 44);
        QCOMPARE(timer->delays.last(), 1); // back to the first step after a steady channel
        QVERIFY(!socket->isConnectedTo(url));
    }

    // A service that closes each channel right after it opened gets a growing delay, until a
    // channel stays open for 30 s or delivers a message.
    void backOffResetsOnlyOnceAChannelProvedItself_data() {
        // lastDelay is the delay after the sixth drop. With the attempt count still at 5 it is
        // reconnectDelay(5), 30 s; after a proof resets the count to 0 it is 1 s.
        QTest::addColumn<QString>("proof"); // none, message, 30s
        QTest::addColumn<qint64>("lastDelay");
        QTest::newRow("closed at once every time") << "none" << qint64(30);
        QTest::newRow("a message came") << "message" << qint64(1);
        QTest::newRow("open for 30 s") << "30s" << qint64(1);
    }
    void backOffResetsOnlyOnceAChannelProvedItself() {
        QFETCH(QString, proof);
        QFETCH(qint64, lastDelay);
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        // Each peer-side close right after opening adds a step. Because reopening alone proves
        // nothing, five drops give 1..16 and leave 5 attempts.
        for (int drop = 1; drop <= 5; ++drop) {
            peer.clients.first()->close();
            QTRY_COMPARE(timer->delays.size(), drop);
            timer->fire();
            QTRY_VERIFY(socket->isConnectedTo(peer.url()));
        }
        QCOMPARE(timer->delays, (QList<qint64>{1, 2, 4, 8, 16}));
        QCOMPARE(socket->attempts(), 5);
        if (proof == QLatin1String("message")) {
            peer.clients.first()->sendTextMessage(QStringLiteral("{}"));
            QTRY_COMPARE(events, QStringList{"data:{}"});
        } else if (proof == QLatin1String("30s")) {
            trial->fire();
        }
        // Only a delivered message or the 30 s trial resets the count; the "none" row keeps 5.
        QCOMPARE(socket->attempts(), lastDelay == 1 ? 0 : 5);
        peer.clients.first()->close();
        QTRY_COMPARE(timer->delays.size(), 6);
        QCOMPARE(timer->delays.last(), lastDelay);
    }

    // An opening that is accepted and never answered is given up after 10 s and retried with
    // the back-off; QWebSocket alone would wait for ever.
    void anOpeningNeverAnsweredIsRetried() {
        HandshakePeer peer;
        QVERIFY(peer.listen());
        // The capture lives to the end of the test so the console line about giving up can be
        // compared below.
        testsupport::ConsoleCapture console;
        auto opening = socket->connect(peer.url(QStringLiteral("tok-secret")));
        QTRY_COMPARE(peer.connections, 1);
        // The opening arms only the 10 s trial limit; no reconnect is pending while it is still in
        // progress.
        QCOMPARE(trial->delays, QList<qint64>{10});
        QVERIFY(timer->delays.isEmpty());
        // Firing stands for the 10 s passing with the handshake still unanswered.
        trial->fire();
        QCOMPARE(testsupport::await(std::move(opening)), false);
        QCOMPARE(events, QStringList{"error:Connection failed: no answer to the opening within 10 s"});
        QCOMPARE(testsupport::ConsoleCapture::lines(),
                 QStringList{"Realtime channel: no answer to the opening within 10 s; reconnecting"});
        QCOMPARE(timer->delays, QList<qint64>{1});
        QTRY_COMPARE(peer.ended, 1); // the connection is given up
        timer->fire();
        QTRY_COMPARE(peer.connections, 2);
        // The second opening gets its own 10 s limit.
        QCOMPARE(trial->delays, (QList<qint64>{10, 10}));
        trial->fire();
        // The second give-up counts as another attempt, so the next delay is 2 s.
        QCOMPARE(timer->delays, (QList<qint64>{1, 2})); // the back-off grows
        QVERIFY(!trial->isActive());
    }

    // A handshake refused with 401 carries an expired token: the renewal hook gives the address
    // with a new one, opened at once; anything else backs off as usual.
    void unauthorizedOpeningRenewsThenReopens_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("renewal"); // none (no hook), renewed, notRenewed, refusedAgain
        QTest::addColumn<int>("renewals");
        QTest::addColumn<bool>("opened");
        QTest::newRow("401, renewed") << 401 << "renewed" << 1 << true;
        QTest::newRow("401, not renewed") << 401 << "notRenewed" << 1 << false;
        QTest::newRow("401, no hook") << 401 << "none" << 0 << false;
        QTest::newRow("401, the renewed address refused too") << 401 << "refusedAgain" << 1 << false;
        QTest::newRow("403 renews nothing") << 403 << "renewed" << 0 << false;
    }
    void unauthorizedOpeningRenewsThenReopens() {
        QFETCH(int, status);
        QFETCH(QString, renewal);
        QFETCH(int, renewals);
        QFETCH(bool, opened);
        // For refusedAgain the renewed address points back at the refusing peer with a new token,
        // so the reopening is refused as well. Otherwise it points at a Peer that accepts.
        HandshakePeer refusing;
        refusing.status = status;
        QVERIFY(refusing.listen());
        Peer peer;
        QVERIFY(peer.listen());
        const QString expired = refusing.url(QStringLiteral("old-secret"));
        const QString renewedUrl = renewal == QLatin1String("refusedAgain")
                                       ? refusing.url(QStringLiteral("new-secret"))
                                       : peer.url(QStringLiteral("token=new-secret"));
        QStringList asked;
        if (renewal != QLatin1String("none")) {
            socket->setRenewal([&](QString refused) -> QCoro::Task<std::optional<QString>> {
                asked << refused;
                co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // answered later, as a refresh is
                if (renewal == QLatin1String("notRenewed"))
                    co_return std::nullopt;
                co_return renewedUrl;
            });
        }
        // Every row returns false, since the first opening is always refused; any success comes
        // from the reopening that the hook's answer starts.
        QCOMPARE(open(expired), false);
        if (opened) {
            QTRY_VERIFY(socket->isConnectedTo(renewedUrl));
            // The renewed address is opened at once, without arming the back-off.
            QVERIFY(timer->delays.isEmpty()); // no wait
            QCOMPARE(peer.addresses, QStringList{renewedUrl});
        } else {
            // Each failed path falls back to the usual 1 s delay. Only refusedAgain reaches the
            // refusing peer a second time.
            QTRY_COMPARE(timer->delays, QList<qint64>{1});
            QCOMPARE(refusing.connections, renewal == QLatin1String("refusedAgain") ? 2 : 1);
        }
        // The hook is asked once, with the refused address, in the 401 rows that have a hook; a
        // 403 never asks it.
        QCOMPARE(asked, renewals ? QStringList{expired} : QStringList{});
        for (const QString& event : std::as_const(events)) {
            QVERIFY2(event.startsWith("error:Connection failed: "), qPrintable(event));
            // All tokens in this test contain "secret", so this checks that error text never
            // carries the address's token.
            QVERIFY2(!event.contains("secret"), qPrintable(event));
        }
    }

    // The renewal of an ended session decides nothing for the next one: its first refusal is
    // renewed for it even while the old renewal still runs, and the old one's late answer opens
    // nothing.
    void theNextSessionsFirstRefusalRenewsForIt() {
        HandshakePeer refusing;
        refusing.status = 401;
        QVERIFY(refusing.listen());
        Peer peer;
        QVERIFY(peer.listen());
        testsupport::Gate oldRenewal;
        QStringList asked;
        socket->setRenewal([&](QString refused) -> QCoro::Task<std::optional<QString>> {
            asked << refused;
            // The first call blocks on the gate, so the old session's renewal is still pending
            // when the next session starts.
            if (asked.size() == 1) {
                co_await oldRenewal.wait();
                co_return refusing.url(QStringLiteral("old-renewed"));
            }
            co_return peer.url(QStringLiteral("new-renewed"));
        });
        QCOMPARE(open(refusing.url(QStringLiteral("old-expired"))), false);
        QTRY_COMPARE(asked.size(), 1);
        // Ends the old session while its renewal runs. The next refusal must still reach the hook
        // rather than wait on the old call.
        socket->endSession();
        QCOMPARE(open(refusing.url(QStringLiteral("new-expired"))), false);
        QTRY_VERIFY(socket->isConnectedTo(peer.url(QStringLiteral("new-renewed"))));
        QCOMPARE(asked, (QStringList{refusing.url(QStringLiteral("old-expired")),
                                     refusing.url(QStringLiteral("new-expired"))}));
        // Releasing the old renewal lets it answer with an address on the refusing peer.
        oldRenewal.open();
        QCoreApplication::processEvents();
        QVERIFY(socket->isConnectedTo(peer.url(QStringLiteral("new-renewed"))));
        // Two connections means the old answer's address was never opened; opening it would have
        // made three.
        QCOMPARE(refusing.connections, 2);
    }

    void disconnectDuringPendingReconnectEndsEverything() {
        QCOMPARE(open(QStringLiteral("ws://127.0.0.1:%1/").arg(closedPort())), false);
        // The failed opening to the closed port left a reconnect armed.
        QVERIFY(timer->isActive());
        socket->disconnect();
        QVERIFY(!timer->isActive());
        // Lets any queued handling run, to show that no retry or error follows the disconnect.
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
        // 1000 is the WebSocket normal-closure code.
        QTRY_COMPARE(peer.closeCodes, QList<int>{1000});
        QCoreApplication::processEvents();
        QVERIFY(timer->delays.isEmpty());
        QVERIFY(!socket->isConnectedTo(peer.url()));
        // Sending with no channel and no opening in progress gives an error event rather than a
        // queued message.
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QCOMPARE(events, QStringList{"error:Not connected"});
    }

    void isConnectedToIsExact() {
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(!socket->isConnectedTo(peer.url()));
        QVERIFY(open(peer.url()));
        QVERIFY(socket->isConnectedTo(peer.url()));
        // The comparison is on the exact address text: an extra query item or a change of case
        // does not match, and neither does the empty string.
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
        // Waits for the first delay, then processEvents lets the abort's second handling run
        // before the whole list is compared.
        QTRY_VERIFY(!timer->delays.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(timer->delays, delays);
        QCOMPARE(events.size(), errors);
        QVERIFY(!socket->isConnectedTo(peer.url()));
        // The reconnect reuses the address of the dropped channel.
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(peer.url()));
    }

    void incomingFrames_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("event");
        // Any valid JSON, not only objects, is delivered as data; parse failures are compared by
        // prefix only, since the parser's detail follows the colon.
        QTest::newRow("not JSON") << "hello"
                                  << "error:Failed to parse WebSocket message: ";
        QTest::newRow("list of two numbers") << "[1, 2.5]"
                                             << "data:[1,2.5]";
        QTest::newRow("a bare number") << "42"
                                       << "data:42";
        QTest::newRow("a text") << "\"hi\""
                                << "data:\"hi\"";
        // The expected text has the keys sorted ("data" before "type", "delivery_cost" before
        // "id"), which is how nlohmann::json's default object type dumps them.
        QTest::newRow("new order")
            << "{\"type\":\"NEW_ORDER\",\"data\":{\"id\":5,\"delivery_cost\":50.0}}"
            << "data:{\"data\":{\"delivery_cost\":50.0,\"id\":5},\"type\":\"NEW_ORDER\"}";
        QTest::newRow("cut short") << "{\"type\":\"NEW_ORD"
                                   << "error:Failed to parse WebSocket message: ";
        // 100000 opening brackets nest too deep for the parser and give the same parse error.
        QTest::newRow("nested deep") << QString(100000, u'[') << "error:Failed to parse WebSocket message: ";
    }

    void incomingFrames() {
        QFETCH(QString, frame);
        QFETCH(QString, event);
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        peer.clients.first()->sendTextMessage(frame);
        // A second frame after the first shows the channel survives whatever the first one did.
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
        // A binary frame is reported with the same parse-error prefix as bad text, and the channel
        // is kept.
        peer.clients.first()->sendBinaryMessage("{}");
        QTRY_COMPARE(events.size(), 1);
        QVERIFY(events[0].startsWith("error:Failed to parse WebSocket message: "));
        QVERIFY(socket->isConnectedTo(peer.url()));
    }

    void textSentWhileOpeningGoesOnceOpen() {
        Peer peer;
        QVERIFY(peer.listen());
        auto opening = socket->connect(peer.url());
        // Text sent before the opening completes is held and goes out once it opens, byte for byte
        // as compact JSON.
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
        // The held text is reported as a send failure right after the connection failure, so two
        // errors in that order.
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].startsWith("error:Connection failed: "));
        QVERIFY(events[1].startsWith("error:Send failed: "));
    }

    // A new address (a refreshed token, another account) replaces the open or opening channel:
    // the old one must not go on carrying the old session.
    void newAddressReopensTheChannel_data() {
        QTest::addColumn<bool>("whileOpening");
        QTest::newRow("open") << false;
        QTest::newRow("opening") << true;
    }
    void newAddressReopensTheChannel() {
        QFETCH(bool, whileOpening);
        Peer peer;
        QVERIFY(peer.listen());
        const QString first = peer.url("token=old"), refreshed = peer.url("token=new");
        if (whileOpening) {
            // Opening the refreshed address while the first opening is still pending makes the
            // first await return false.
            auto opening = socket->connect(first);
            QVERIFY(open(refreshed));
            QCOMPARE(testsupport::await(std::move(opening)), false);
        } else {
            QVERIFY(open(first));
            QVERIFY(open(refreshed));
            // The old channel is closed with the normal code, and the peer saw both addresses, the
            // old one first.
            QTRY_COMPARE(peer.closeCodes, QList<int>{1000});
            QCOMPARE(peer.addresses, (QStringList{first, refreshed}));
        }
        QVERIFY(socket->isConnectedTo(refreshed));
        QVERIFY(!socket->isConnectedTo(first));
        QCoreApplication::processEvents();
        QVERIFY(timer->delays.isEmpty()); // the replaced channel's end schedules nothing
        QVERIFY(open(refreshed));         // the same address keeps the channel
        QCOMPARE(peer.clients.size(), 1);
        // A going-away close from the far end is a drop, so unlike the replaced channel it arms
        // the 1 s delay.
        peer.clients.first()->close(QWebSocketProtocol::CloseCodeGoingAway);
        QTRY_COMPARE(timer->delays, QList<qint64>{1});
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(refreshed));
    }

    // The subscription's sender says when it went out; whether the channel is a reopened one
    // tells the order list to fetch what it missed.
    void subscribedTellsAReopening() {
        Peer peer;
        QVERIFY(peer.listen());
        QList<bool> subscribed;
        connect(socket.get(), &SocketService::subscribed, this,
                [&](bool reopened) { subscribed << reopened; });
        // Three of the six calls fall on an open channel. The first opening reports false; the
        // second and third report true, even though the third follows a deliberate disconnect.
        // openings counts all three.
        socket->markSubscribed(); // no channel: nothing
        QVERIFY(open(peer.url()));
        socket->markSubscribed();
        peer.clients.first()->close();
        QTRY_COMPARE(timer->delays.size(), 1);
        socket->markSubscribed(); // closed: nothing
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(peer.url()));
        socket->markSubscribed();
        socket->disconnect();
        QVERIFY(open(peer.url()));
        socket->markSubscribed();
        QCOMPARE(subscribed, (QList<bool>{false, true, true}));
        QCOMPARE(socket->openings(), 3);
    }

    void pingsEvery15sAndTheAnswerKeepsTheChannel() {
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        // liveness counts in milliseconds: 15000 until the next ping.
        QCOMPARE(liveness->delaysMs, QList<qint64>{15000});
        // Firing sends a ping and re-arms for 10000 ms, the wait for its answer.
        liveness->fire(); // a ping, then 10 s for its answer
        QCOMPARE(liveness->delaysMs, (QList<qint64>{15000, 10000}));
        // The peer's pong re-arms the 15000 ms interval, giving a third entry.
        QTRY_COMPARE(liveness->delaysMs.size(), 3); // the peer's pong
        QCOMPARE(liveness->delaysMs.last(), 15000);
        QVERIFY(socket->isConnectedTo(peer.url()));
        QVERIFY(events.isEmpty());
        socket->disconnect();
        QVERIFY(!liveness->isActive());
    }

    // Half-open: the connection stays up, nothing comes back. A message counts as an answer.
    void silentChannelIsDroppedAndReopened_data() {
        QTest::addColumn<bool>("messageComes");
        QTest::newRow("nothing comes back") << false;
        QTest::newRow("a message comes back") << true;
    }
    void silentChannelIsDroppedAndReopened() {
        QFETCH(bool, messageComes);
        // This peer accepts the channel but never answers a ping.
        testsupport::SilentPeer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        liveness->fire(); // the ping goes unanswered
        QCOMPARE(liveness->delaysMs.last(), 10000);
        if (messageComes) {
            peer.sendText("{}");
            QTRY_COMPARE(events, QStringList{"data:{}"});
            // Any incoming message answers the pending ping and re-arms the 15000 ms interval.
            QCOMPARE(liveness->delaysMs.last(), 15000);
            QVERIFY(socket->isConnectedTo(peer.url()));
            return;
        }
        testsupport::ConsoleCapture console;
        // The second fire stands for the 10 s answer wait running out.
        liveness->fire();
        QVERIFY(!socket->isConnectedTo(peer.url()));
        QCOMPARE(events, QStringList{"error:Connection lost: no answer to a ping"});
        QCOMPARE(testsupport::ConsoleCapture::lines(),
                 QStringList{"Realtime channel: no answer within 10 s of a ping; reconnecting"});
        QCOMPARE(timer->delays, QList<qint64>{1}); // the usual back-off
        QTRY_COMPARE(peer.ended, 1);               // the dead socket is given up at once
        QVERIFY(!liveness->isActive());
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(peer.url()));
        // The new channel has not proved itself, so the attempt count stays at 1.
        QCOMPARE(socket->attempts(), 1); // until the new channel proves itself
        QCOMPARE(liveness->delaysMs.last(), 15000);
    }

    // Incoming sizes: a message over 1 MB is refused with one console line, the channel reopens.
    void incomingSizes_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("small") << 100 << true;
        // kMaxIncomingMessage is the largest size kept; one character more is refused.
        QTest::newRow("just under 1 MB") << int(SocketService::kMaxIncomingMessage) << true;
        QTest::newRow("just over 1 MB") << int(SocketService::kMaxIncomingMessage) + 1 << false;
        QTest::newRow("5 MB") << 5 * 1024 * 1024 << false;
    }
    void incomingSizes() {
        QFETCH(int, bytes);
        QFETCH(bool, kept);
        Peer peer;
        QVERIFY(peer.listen());
        QVERIFY(open(peer.url()));
        testsupport::ConsoleCapture console;
        // The 10 characters of {"pad":""} plus bytes - 10 padding give exactly bytes characters,
        // all ASCII. For example, 100 gives 90 x's.
        const QString text =
            QStringLiteral("{\"pad\":\"") + QString(bytes - 10, u'x') + QStringLiteral("\"}");
        QCOMPARE(text.size(), bytes);
        peer.clients.first()->sendTextMessage(text);
        peer.clients.first()->sendTextMessage(QStringLiteral("{}"));
        if (kept) {
            QTRY_COMPARE(events.size(), 2);
            QVERIFY(events[0].startsWith("data:{\"pad\":\"xxx"));
            QCOMPARE(events[1], "data:{}");
            QVERIFY(testsupport::ConsoleCapture::lines().isEmpty());
            return;
        }
        // The refusal drops the channel and arms the usual 1 s delay; processEvents then lets the
        // trailing frame arrive, if it is going to.
        QTRY_COMPARE(timer->delays, QList<qint64>{1});
        QCoreApplication::processEvents();
        QCOMPARE(testsupport::ConsoleCapture::lines(),
                 QStringList{"Realtime channel: refused a message over 1048576 bytes; reconnecting"});
        // Neither the oversized message nor the "{}" after it is delivered; left(80) keeps a
        // failure message short.
        for (const QString& event : std::as_const(events))
            QVERIFY2(!event.startsWith("data:"), qPrintable(event.left(80)));
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(peer.url()));
    }

    void invalidAddressFailsWithoutThrowing_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        // A space in the host and port 99999 make this no valid address.
        QTest::newRow("no URI") << "ws://exa mple:99999/?token=abc";
        QTest::newRow("not a WebSocket scheme") << "http://127.0.0.1:1/?token=abc";
    }

    void invalidAddressFailsWithoutThrowing() {
        QFETCH(QString, url);
        QCOMPARE(open(url), false);
        QCOMPARE(events.size(), 1);
        QVERIFY(events[0].startsWith("error:Connection failed: "));
        // Every row's token is "abc", and the error text must not contain it.
        QVERIFY2(!events[0].contains("abc"), qPrintable(events[0]));
        // A bad address still arms the usual back-off instead of stopping.
        QCOMPARE(timer->delays, QList<qint64>{1});
    }

    void reconnectDelays_data() {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("seconds");
        // From 0 to 4 attempts the delay is 1 << attempts seconds; from 5 up, including INT_MAX,
        // it is 30; -1 gives 1.
        const QList<std::pair<int, int>> rows{{0, 1},  {1, 2},  {2, 4},   {3, 8},        {4, 16},
                                              {5, 30}, {6, 30}, {40, 30}, {INT_MAX, 30}, {-1, 1}};
        for (const auto& [attempts, seconds] : rows)
            QTest::addRow("%d", attempts) << attempts << seconds;
    }

    void reconnectDelays() {
        QFETCH(int, attempts);
        QFETCH(int, seconds);
        // A static calculation, checked without any channel or timer.
        QCOMPARE(SocketService::reconnectDelay(attempts).count(), seconds);
    }

    void secretsOfTheAddressAreHidden_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        // The token contains a plus sign, which is percent-encoded as %2B in the address.
        const QString url = "ws://h:1/ws/vendor/?token=eyJ.a%2Bb.c";
        // The token is masked both raw ("a+b") and encoded ("a%2Bb"), a password in the user part
        // is masked, and with an empty address the text comes back unchanged even though it
        // contains token=.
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
