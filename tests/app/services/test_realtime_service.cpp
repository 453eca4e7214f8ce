/*
 * Runs the fake_service program as a child process and reads its REST and WebSocket ports from its
 * startup output. Tests drive it through POSTs to its __control endpoints while a SocketService
 * connects over WebSocket. Each test gets a fresh SocketService built on two ManualTimer objects,
 * so reconnect delays and liveness checks advance only when the test fires them. What the client
 * sends is checked in the service's request log (its WS lines). What it receives is checked
 * through the messageReceived and messageError signals, collected into messages and errors.
 */
#include "manual_timer.h"
#include "support/await.h"
#include "support/test_env.h"

#include <domain/json_read.h>
#include <infrastructure/services/socker_models/new_order_message.h>
#include <infrastructure/services/socker_models/subscribe_vendor_message.h>
#include <infrastructure/services/socket_service.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;
using nlohmann::json;

// The channel against the stand-in service, run as its own process.
class TestRealtimeService : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The process lives for the whole test case: it is started in initTestCase and killed in
    // cleanupTestCase.
    QProcess service;
    // Both ports start at 0 and are filled from the service's output; if either stays 0,
    // initTestCase fails.
    quint16 restPort = 0, wsPort = 0;
    QNetworkAccessManager http;
    // Both timers are owned by the SocketService after init() moves them in. These raw pointers
    // are only valid until cleanup() resets socket. Tests read the recorded delays and fire the
    // timers by hand.
    ManualTimer* timer = nullptr;
    ManualTimer* liveness = nullptr;
    std::unique_ptr<SocketService> socket;
    // Both lists are cleared in init(), so each test sees only the traffic of its own connection.
    QList<json> messages;
    QStringList errors;

    // An empty token yields "?token=" with no value, which the "none" row of refusesAnyOtherToken
    // relies on.
    QString url(const QString& token) const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=%2").arg(wsPort).arg(token);
    }

    // The reply is awaited on a local event loop through QSignalSpy for up to 10 s. A call that
    // gets no answer only warns, and the empty object parsed from whatever arrived then makes the
    // caller's comparison fail instead of hanging.
    QJsonObject control(const QString& name, const QJsonObject& body = {}) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/__control/%2").arg(restPort).arg(name)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = http.post(request, QJsonDocument(body).toJson());
        QSignalSpy done(reply, &QNetworkReply::finished);
        // isFinished is checked first because a reply that finished before the spy existed would
        // otherwise wait out the whole 10 s.
        if (!reply->isFinished() && !done.wait(10000))
            qWarning("control call %s got no answer", qPrintable(name));
        // deleteLater only defers deletion to the event loop, so the readAll on the next line
        // still reads a live reply.
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The log holds one JSON object per line. Only "WS" entries are kept, each as "path body", for
    // example "/ws/vendor/ {...}". Lines that fail to parse become empty objects and are skipped.
    // A missing log yields an empty list, so the QTRY loops that call this simply retry.
    QStringList loggedMessages() const {
        QFile log(dir.filePath("requests.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList bodies;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("method") == "WS")
                bodies << entry.value("path").toString() + " " + entry.value("body").toString();
        }
        return bodies;
    }

private slots:
    void initTestCase() {
        service.setProgram(testsupport::toolsDir() + "/fake_service");
        service.setArguments({"--port", "0", "--log", dir.filePath("requests.log"), "--fixture",
                              testsupport::testDataDir() + "/realtime_orders.json"});
        service.start();
        QVERIFY(service.waitForStarted());
        QByteArray out;
        // Output may arrive in pieces, so it accumulates in out until at least two
        // newline-terminated lines are in, for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT((out += service.readAllStandardOutput()).count('\n') >= 2, 10000);
        for (const QByteArray& line : out.split('\n')) {
            // The prefix "REST port: " is 11 characters long and "WebSocket port: " is 16, so
            // mid() keeps only the number after each one.
            if (line.startsWith("REST port: "))
                restPort = line.mid(11).toUShort();
            else if (line.startsWith("WebSocket port: "))
                wsPort = line.mid(16).toUShort();
        }
        QVERIFY(restPort && wsPort);
        // This registers the only token the service accepts on the channel; every test connects
        // with "tok-1" unless it checks a refusal.
        QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
    }
    void cleanupTestCase() {
        service.kill();
        service.waitForFinished();
    }

    void init() {
        auto t = std::make_unique<ManualTimer>();
        timer = t.get();
        auto l = std::make_unique<ManualTimer>();
        liveness = l.get();
        // The timers are moved into the socket only after their raw pointers were taken, which is
        // how tests keep reaching them.
        socket = std::make_unique<SocketService>(std::move(t), std::move(l));
        messages.clear();
        errors.clear();
        connect(socket.get(), &SocketService::messageReceived, this,
                [this](const json& m) { messages << m; });
        connect(socket.get(), &SocketService::messageError, this, [this](const QString& e) { errors << e; });
    }
    // Destroying the socket also destroys both timers, so timer and liveness dangle until the next
    // init() sets them again.
    void cleanup() { socket.reset(); }

    void refusesAnyOtherToken_data() {
        QTest::addColumn<QString>("token");
        QTest::newRow("wrong") << "tok-secret-2";
        QTest::newRow("none") << "";
    }

    void refusesAnyOtherToken() {
        QFETCH(QString, token);
        // A refused token makes connect resolve to false and report exactly one error, which
        // starts with "Connection failed: ".
        QCOMPARE(testsupport::await(socket->connect(url(token))), false);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Connection failed: "), qPrintable(errors[0]));
        // This check runs only for a non-empty token, since every string contains the empty
        // string.
        if (!token.isEmpty())
            QVERIFY2(!errors[0].contains(token), qPrintable(errors[0]));
        // One failed attempt schedules exactly one reconnect, with delay 1, which stays pending
        // because the test never fires it.
        QCOMPARE(timer->delays, QList<qint64>{1});
    }

    void messagesBothWaysAndReconnectAfterADrop() {
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        // The subscription has to reach the service before any event is pushed, so QTRY waits
        // until the log shows this exact frame.
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QTRY_VERIFY(loggedMessages().contains(
            "/ws/vendor/ {\"type\":\"SUBSCRIBE_VENDOR\",\"data\":{\"vendorId\":12}}"));

        // Only a connection subscribed for the vendor hears its events.
        QCOMPARE(control("realtime_new_order", {{"order_id", 41}, {"vendor_id", 13}}).value("sent"), 0);
        // "sent" counts the connections the event went to: 0 for vendor 13 above and 1 here,
        // because only vendor 12 was subscribed.
        QCOMPARE(control("realtime_new_order", {{"order_id", 41}, {"vendor_id", 12}}).value("sent"), 1);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages[0].value("type", ""), "NEW_ORDER");
        // The pushed frame is read back through NewOrderMessage, so the field values from
        // realtime_orders.json are checked through the app's own reader.
        const Order order = NewOrderMessage::fromJson(messages[0]).data;
        QCOMPARE(order.id, 41);
        QCOMPARE(order.orderType, OrderType::diridPayment);
        QCOMPARE(order.deliveryCost, "50.5");
        QCOMPARE(order.items.size(), 1);
        QCOMPARE(order.items[0].subtotal, 400.5);
        QCOMPARE(order.status, OrderStatus::wait);

        // "closed": 1 means the service dropped one connection. The socket then asks for a
        // reconnect with delay 1, which only runs once the test fires timer.
        QCOMPARE(control("realtime_close").value("closed"), 1);
        QTRY_COMPARE(timer->delays, QList<qint64>{1});
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(url("tok-1")));
        // The new connection has no subscription until it sends one again.
        QCOMPARE(control("realtime_order_cancelled", {{"order_id", "42"}, {"vendor_id", 12}}).value("sent"),
                 0);
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QTRY_COMPARE(
            loggedMessages().count("/ws/vendor/ {\"type\":\"SUBSCRIBE_VENDOR\",\"data\":{\"vendorId\":12}}"),
            2);
        // Here both ids are sent as text, yet the frame asserted below carries orderId as the
        // number 42.
        QCOMPARE(control("realtime_order_cancelled", {{"order_id", "42"}, {"vendor_id", "12"}}).value("sent"),
                 1);
        QTRY_COMPARE(messages.size(), 2);
        QVERIFY(
            messages[1] ==
            json::parse(
                "{\"type\":\"ORDER_CANCELLED\",\"data\":{\"orderId\":42,\"orderStatus\":\"cancelled\"}}"));
        QVERIFY(errors.isEmpty());
        // Without vendor_id, the new-order control refuses, and "ok" reads false.
        QVERIFY(!control("realtime_new_order", {{"order_id", 99}}).value("ok").toBool());
    }

    // Returns the ids of the orders still waiting in the service's store, as reported by the
    // soak_record control.
    QList<qint64> storeWaiting() {
        QList<qint64> ids;
        for (const QJsonValue& id : control("soak_record").value("store_waiting").toArray())
            ids << id.toInteger();
        return ids;
    }
    // ordered_json keeps "type" ahead of "data" when the frame is serialised; total_cost 670 is
    // just part of the payload.
    static nlohmann::ordered_json decision(const char* type, qint64 orderId) {
        return nlohmann::ordered_json{{"type", type}, {"data", {{"orderId", orderId}, {"total_cost", 670}}}};
    }

    // The decision is the channel's message, not the estimate: a VENDOR_ACCEPTED or
    // VENDOR_REJECTED moves a waiting order on, and one lost on the way leaves it waiting.
    void theChannelCarriesTheDecision_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("status"); // of order 41 afterwards
        QTest::newRow("accepted") << "VENDOR_ACCEPTED" << false << "preparing";
        QTest::newRow("rejected") << "VENDOR_REJECTED" << false << "cancelled";
        QTest::newRow("lost on a muted channel") << "VENDOR_ACCEPTED" << true << "waiting";
    }
    void theChannelCarriesTheDecision() {
        QFETCH(QString, type);
        QFETCH(bool, muted);
        QFETCH(QString, status);
        // The reset leaves order 41 waiting, so each row starts from the same store. It also
        // clears the channel token, which is why it is set again right after.
        control("reset");
        QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        // The log lines counted here came before this row, so mid(logged) looks only at frames
        // this row sent.
        const qsizetype logged = loggedMessages().size();
        if (muted)
            QCOMPARE(control("realtime_mute").value("muted"), 1);
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        // Latin-1 is enough because the decision types are plain ASCII.
        socket->send(decision(type.toLatin1().constData(), 41));
        // The wait relies on frames being handled in the order they were sent: once this frame
        // shows in the log, the decision sent before it has been handled too.
        socket->send(SubscribeVendorMessage{.vendorId = 13}.toJson()); // the last word, for the wait
        if (muted) {
            // Swallowed: nothing logged, no event reaches the connection, the ping gets no answer.
            liveness->fire();
            QCOMPARE(control("realtime_new_order", {{"order_id", 41}, {"vendor_id", 12}}).value("sent"), 0);
            QCoreApplication::processEvents();
            // After the unanswered ping, the liveness timer was last armed for 10000 ms; the test
            // fires it by hand instead of waiting.
            QCOMPARE(liveness->delaysMs.last(), 10000);
            QCOMPARE(loggedMessages().mid(logged).filter("SUBSCRIBE_VENDOR").size(), 0);
            // "closed": 0 means the service itself closes nothing on a muted channel, so only the
            // app's liveness check can end the connection.
            QCOMPARE(control("realtime_close").value("closed"), 0); // a drop leaves it to the app
            liveness->fire();
            // The second liveness firing ends the connection from the app's side and schedules one
            // reconnect, with delay 1.
            QVERIFY(!socket->isConnectedTo(url("tok-1")));
            QCOMPARE(timer->delays, QList<qint64>{1});
        } else {
            QTRY_COMPARE(loggedMessages().mid(logged).filter("\"vendorId\":13").size(), 1);
        }
        // Order 41 stays waiting only in the muted row; an accepted or rejected decision has moved
        // it on.
        QCOMPARE(storeWaiting().contains(41), status == "waiting");
    }

    // The waiting orders of one order-list answer, asked as the app asks.
    QList<qint64> listedWaiting() {
        // A fresh access token is issued by the service, so the list request is authorised as the
        // app's own would be. The reply is awaited with the same bounded 10 s wait as in
        // control().
        const QString access = control("issue-tokens").value("access").toString();
        QNetworkRequest request(QUrl(
            QStringLiteral("http://127.0.0.1:%1/api/vendor/vendor-orders/?status=waiting").arg(restPort)));
        request.setRawHeader("Authorization", "Bearer " + access.toUtf8());
        QNetworkReply* reply = http.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(10000))
            qWarning("the order list got no answer");
        reply->deleteLater();
        QList<qint64> ids;
        // Only the "results" array is read; each entry contributes its id.
        for (const QJsonValue& order : QJsonDocument::fromJson(reply->readAll())["results"].toArray())
            ids << order["id"].toInteger();
        return ids;
    }

    // A service whose channel worker lags its REST worker: the decision reaches the store a set
    // time after it is read, or just after the next order-list answer, which still lists the order
    // (or at the latest after its time), or at once. One that is no longer waiting by then stays
    // as it is, and a reset drops what is still to come.
    void lateDecisionsReachTheStoreInTheirTime_data() {
        QTest::addColumn<QJsonObject>("lateness");
        QTest::addColumn<QString>("meanwhile"); // "list", "cancelled elsewhere", "reset" or nothing
        QTest::addColumn<QString>("status");    // of order 41 at the end
        QTest::newRow("at once") << QJsonObject{} << ""
                                 << "preparing";
        QTest::newRow("0.3 s late") << QJsonObject{{"ms", 300}} << ""
                                    << "preparing";
        QTest::newRow("after the next list answer")
            << QJsonObject{{"after_list", true}, {"ms", 60000}} << "list"
            << "preparing";
        QTest::newRow("no list answer in its time") << QJsonObject{{"after_list", true}, {"ms", 300}} << ""
                                                    << "preparing";
        QTest::newRow("cancelled elsewhere meanwhile") << QJsonObject{{"ms", 300}} << "cancelled elsewhere"
                                                       << "cancelled";
        QTest::newRow("a reset meanwhile") << QJsonObject{{"ms", 300}} << "reset"
                                           << "waiting";
    }
    void lateDecisionsReachTheStoreInTheirTime() {
        QFETCH(QJsonObject, lateness);
        QFETCH(QString, meanwhile);
        QFETCH(QString, status);
        control("reset");
        QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
        QCOMPARE(control("realtime_late_decisions", lateness).value("ok"), true);
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        const qsizetype logged = loggedMessages().size();
        socket->send(decision("VENDOR_ACCEPTED", 41));
        socket->send(SubscribeVendorMessage{.vendorId = 13}.toJson()); // the last word, for the wait
        QTRY_COMPARE(loggedMessages().mid(logged).filter("\"vendorId\":13").size(), 1);
        // An empty lateness object means decisions apply at once, so order 41 has already left
        // waiting by the time the last frame is logged. With any lateness set, it is still waiting
        // at that point.
        const bool atOnce = lateness.isEmpty();
        QCOMPARE(storeWaiting().contains(41), !atOnce);
        if (meanwhile == "list") {
            // Even 400 ms after the decision, the order must still wait, because its decision is
            // held for the next list answer and the row's 60000 ms bound is far off.
            QTest::qWait(400);
            QVERIFY(storeWaiting().contains(41));
            QCOMPARE(listedWaiting(), QList<qint64>{41}); // cut before the decision
        } else if (meanwhile == "cancelled elsewhere") {
            QCOMPARE(
                control("order_leaves_silently", {{"order_id", 41}, {"status", "cancelled"}}).value("was"),
                "waiting");
        } else if (meanwhile == "reset") {
            control("reset");
            QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
        }
        // The 600 ms wait passes the 300 ms rows' delay. For the after-list row, the list answer
        // above has already released the decision.
        QTest::qWait(atOnce ? 0 : 600);
        QString found;
        // found stays empty if order 41 is absent from the store, which then fails the comparison.
        for (const QJsonValue& order : control("store", {{"key", "orders"}})["value"].toArray())
            if (order["id"].toInteger() == 41)
                found = order["status"].toString();
        QCOMPARE(found, status);
        // This reset drops any decision still pending, so it cannot land during the next test.
        control("reset");
    }

    // A new order placed silently is in the store, and no connection hears of it.
    void aSilentNewOrderGoesToNoConnection() {
        control("reset");
        QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        const qsizetype logged = loggedMessages().size();
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        // The subscription must be logged before the orders are placed; otherwise a missing event
        // would prove nothing.
        QTRY_COMPARE(loggedMessages().mid(logged).filter("SUBSCRIBE_VENDOR").size(), 1);
        const QJsonObject silent = control("realtime_demo_order", {{"vendor_id", 12}, {"silent", true}});
        // A silent order reaches no connection, yet it appears in the store as waiting.
        QCOMPARE(silent.value("sent").toInt(), 0);
        QVERIFY(storeWaiting().contains(silent.value("order_id").toInteger()));
        const QJsonObject heard = control("realtime_demo_order", {{"vendor_id", 12}});
        QCOMPARE(heard.value("sent").toInt(), 1);
        QTRY_VERIFY(!messages.isEmpty());
        QCOMPARE(messages.size(), 1); // the second one only: the channel keeps the order of sends
        // The one message heard must carry the id of the order placed without "silent".
        QCOMPARE(messages.first()["data"]["id"].get<qint64>(), heard.value("order_id").toInteger());
        control("reset");
    }

    // The controls take only what they describe, and change nothing otherwise.
    void lateAndSilentControlsCheckTheirInput_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("late: at once") << "realtime_late_decisions" << QJsonObject{} << true;
        QTest::newRow("late: 1 s") << "realtime_late_decisions" << QJsonObject{{"ms", 1000}} << true;
        QTest::newRow("late: negative") << "realtime_late_decisions" << QJsonObject{{"ms", -1}} << false;
        QTest::newRow("late: a fraction") << "realtime_late_decisions" << QJsonObject{{"ms", 1.5}} << false;
        QTest::newRow("late: as text") << "realtime_late_decisions" << QJsonObject{{"ms", "300"}} << false;
        QTest::newRow("late: over a minute")
            << "realtime_late_decisions" << QJsonObject{{"ms", 60001}} << false;
        QTest::newRow("late: after_list not a flag")
            << "realtime_late_decisions" << QJsonObject{{"after_list", "yes"}} << false;
        QTest::newRow("late: after_list with no time")
            << "realtime_late_decisions" << QJsonObject{{"after_list", true}, {"ms", 0}} << false;
        QTest::newRow("silent: preparing")
            << "order_leaves_silently" << QJsonObject{{"order_id", 41}, {"status", "preparing"}} << true;
        QTest::newRow("silent: id as text")
            << "order_leaves_silently" << QJsonObject{{"order_id", "41"}, {"status", "delivered"}} << true;
        QTest::newRow("silent: the status it has")
            << "order_leaves_silently" << QJsonObject{{"order_id", 41}, {"status", "waiting"}} << false;
        QTest::newRow("silent: an unknown status")
            << "order_leaves_silently" << QJsonObject{{"order_id", 41}, {"status", "eaten"}} << false;
        QTest::newRow("silent: no such order")
            << "order_leaves_silently" << QJsonObject{{"order_id", 99}, {"status", "preparing"}} << false;
        QTest::newRow("silent: no id")
            << "order_leaves_silently" << QJsonObject{{"status", "preparing"}} << false;
        QTest::newRow("new order: silent not a flag")
            << "realtime_demo_order" << QJsonObject{{"silent", 1}} << false;
    }
    void lateAndSilentControlsCheckTheirInput() {
        QFETCH(QString, name);
        QFETCH(QJsonObject, body);
        QFETCH(bool, ok);
        // Every row starts from a reset store, so a refused call can be checked against the known
        // state.
        control("reset");
        const QJsonObject answer = control(name, body);
        // An accepted call returns ok with no error text; a refused one returns an error text and
        // not ok.
        QCOMPARE(answer.value("ok").toBool(), ok);
        QCOMPARE(answer.value("error").toString().isEmpty(), ok);
        // A refused call leaves the order and the store's size as they were.
        if (!ok) {
            // After a reset, the store holds two orders and only 41 is waiting; a refused call
            // must leave both of these as they were.
            QCOMPARE(storeWaiting(), QList<qint64>{41});
            QCOMPARE(control("store", {{"key", "orders"}})["value"].toArray().size(), 2);
        }
        control("reset");
    }

    // A frame nested deep, bare or as a field of a NEW_ORDER: the channel passes it on decoded,
    // and nothing here describes it whole.
    void deepFrames_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("a bare list") << "";
        QTest::newRow("a new order's name") << "customer_name";
    }
    void deepFrames() {
        QFETCH(QString, field);
        control("reset");
        QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        const qsizetype logged = loggedMessages().size();
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QTRY_COMPARE(loggedMessages().mid(logged).filter("SUBSCRIBE_VENDOR").size(), 1);
        // The service builds a frame nested 100000 levels deep. With "field", the nested value is
        // placed in that field of a NEW_ORDER; without it, the bare nested list is sent.
        QJsonObject body{{"depth", 100000}, {"vendor_id", 12}};
        if (!field.isEmpty())
            body.insert("field", field);
        // Looked at where it arrives: a copy of it would recurse once per level too.
        QObject::disconnect(socket.get(), &SocketService::messageReceived, this, nullptr);
        QStringList seen;
        // seen is captured by reference; this is sound only because QTRY below waits inside this
        // function, before seen goes out of scope.
        connect(socket.get(), &SocketService::messageReceived, this, [&seen](const json& m) {
            // type_name() reports "array" for the bare list. For an object, a NEW_ORDER parse is
            // tried and the reader's message is appended.
            QString outcome = QString::fromLatin1(m.type_name());
            if (m.is_object()) {
                try {
                    NewOrderMessage::fromJson(m);
                } catch (const orvane::JsonReadError& e) {
                    outcome += QStringLiteral(" refused: ") + QString::fromUtf8(e.what());
                }
            }
            seen << outcome;
        });
        QCOMPARE(control("realtime_deep_frame", body).value("sent"), 1);
        QTRY_COMPARE(seen.size(), 1);
        // The nested list arrives where the order's customer name should be, so the reader refuses
        // it with that exact message.
        QCOMPARE(seen[0],
                 field.isEmpty()
                     ? QStringLiteral("array")
                     : QStringLiteral("object refused: \"customer_name\": expected text, got array"));
        // No messageError shows that the channel decoded the deep frame without a failure of its
        // own.
        QVERIFY(errors.isEmpty());
    }

    void refusesNewConnectionsForAWhile() {
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        // The service refuses new connections for 600000 ms, which is longer than the test runs,
        // until the control is sent again with 0.
        control("realtime_refuse", {{"ms", 600000}});
        control("realtime_close");
        QTRY_COMPARE(timer->delays.size(), 1);
        timer->fire();
        QTRY_COMPARE(timer->delays.size(), 2);
        // Two failures in a row yield reconnect delays of 1 and then 2, each recorded when the
        // retry is scheduled.
        QCOMPARE(timer->delays, (QList<qint64>{1, 2}));
        QVERIFY(errors.last().startsWith("Connection failed: "));
        control("realtime_refuse", {{"ms", 0}});
        // The refusal is lifted before this firing, so this retry connects.
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(url("tok-1")));
        QCOMPARE(socket->attempts(), 2); // reset once the channel proves itself
    }
};

QTEST_GUILESS_MAIN(TestRealtimeService)
#include "test_realtime_service.moc"
