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
    QProcess service;
    quint16 restPort = 0, wsPort = 0;
    QNetworkAccessManager http;
    ManualTimer* timer = nullptr;
    ManualTimer* liveness = nullptr;
    std::unique_ptr<SocketService> socket;
    QList<json> messages;
    QStringList errors;

    QString url(const QString& token) const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=%2").arg(wsPort).arg(token);
    }

    QJsonObject control(const QString& name, const QJsonObject& body = {}) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/__control/%2").arg(restPort).arg(name)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = http.post(request, QJsonDocument(body).toJson());
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(10000))
            qWarning("control call %s got no answer", qPrintable(name));
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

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
        QTRY_VERIFY_WITH_TIMEOUT((out += service.readAllStandardOutput()).count('\n') >= 2, 10000);
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("REST port: "))
                restPort = line.mid(11).toUShort();
            else if (line.startsWith("WebSocket port: "))
                wsPort = line.mid(16).toUShort();
        }
        QVERIFY(restPort && wsPort);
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
        socket = std::make_unique<SocketService>(std::move(t), std::move(l));
        messages.clear();
        errors.clear();
        connect(socket.get(), &SocketService::messageReceived, this,
                [this](const json& m) { messages << m; });
        connect(socket.get(), &SocketService::messageError, this, [this](const QString& e) { errors << e; });
    }
    void cleanup() { socket.reset(); }

    void refusesAnyOtherToken_data() {
        QTest::addColumn<QString>("token");
        QTest::newRow("wrong") << "tok-secret-2";
        QTest::newRow("none") << "";
    }

    void refusesAnyOtherToken() {
        QFETCH(QString, token);
        QCOMPARE(testsupport::await(socket->connect(url(token))), false);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Connection failed: "), qPrintable(errors[0]));
        if (!token.isEmpty())
            QVERIFY2(!errors[0].contains(token), qPrintable(errors[0]));
        QCOMPARE(timer->delays, QList<qint64>{1});
    }

    void messagesBothWaysAndReconnectAfterADrop() {
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        QTRY_VERIFY(loggedMessages().contains(
            "/ws/vendor/ {\"type\":\"SUBSCRIBE_VENDOR\",\"data\":{\"vendorId\":12}}"));

        // Only a connection subscribed for the vendor hears its events.
        QCOMPARE(control("realtime_new_order", {{"order_id", 41}, {"vendor_id", 13}}).value("sent"), 0);
        QCOMPARE(control("realtime_new_order", {{"order_id", 41}, {"vendor_id", 12}}).value("sent"), 1);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages[0].value("type", ""), "NEW_ORDER");
        const Order order = NewOrderMessage::fromJson(messages[0]).data;
        QCOMPARE(order.id, 41);
        QCOMPARE(order.orderType, OrderType::diridPayment);
        QCOMPARE(order.deliveryCost, "50.5");
        QCOMPARE(order.items.size(), 1);
        QCOMPARE(order.items[0].subtotal, 400.5);
        QCOMPARE(order.status, OrderStatus::wait);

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
        QCOMPARE(control("realtime_order_cancelled", {{"order_id", "42"}, {"vendor_id", "12"}}).value("sent"),
                 1);
        QTRY_COMPARE(messages.size(), 2);
        QVERIFY(
            messages[1] ==
            json::parse(
                "{\"type\":\"ORDER_CANCELLED\",\"data\":{\"orderId\":42,\"orderStatus\":\"cancelled\"}}"));
        QVERIFY(errors.isEmpty());
        QVERIFY(!control("realtime_new_order", {{"order_id", 99}}).value("ok").toBool());
    }

    QList<qint64> storeWaiting() {
        QList<qint64> ids;
        for (const QJsonValue& id : control("soak_record").value("store_waiting").toArray())
            ids << id.toInteger();
        return ids;
    }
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
        control("reset");
        QCOMPARE(control("realtime_token", {{"token", "tok-1"}}).value("ok"), true);
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        const qsizetype logged = loggedMessages().size();
        if (muted)
            QCOMPARE(control("realtime_mute").value("muted"), 1);
        socket->send(SubscribeVendorMessage{.vendorId = 12}.toJson());
        socket->send(decision(type.toLatin1().constData(), 41));
        socket->send(SubscribeVendorMessage{.vendorId = 13}.toJson()); // the last word, for the wait
        if (muted) {
            // Swallowed: nothing logged, no event reaches the connection, the ping gets no answer.
            liveness->fire();
            QCOMPARE(control("realtime_new_order", {{"order_id", 41}, {"vendor_id", 12}}).value("sent"), 0);
            QCoreApplication::processEvents();
            QCOMPARE(liveness->delaysMs.last(), 10000);
            QCOMPARE(loggedMessages().mid(logged).filter("SUBSCRIBE_VENDOR").size(), 0);
            QCOMPARE(control("realtime_close").value("closed"), 0); // a drop leaves it to the app
            liveness->fire();
            QVERIFY(!socket->isConnectedTo(url("tok-1")));
            QCOMPARE(timer->delays, QList<qint64>{1});
        } else {
            QTRY_COMPARE(loggedMessages().mid(logged).filter("\"vendorId\":13").size(), 1);
        }
        QCOMPARE(storeWaiting().contains(41), status == "waiting");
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
        QJsonObject body{{"depth", 100000}, {"vendor_id", 12}};
        if (!field.isEmpty())
            body.insert("field", field);
        // Looked at where it arrives: a copy of it would recurse once per level too.
        QObject::disconnect(socket.get(), &SocketService::messageReceived, this, nullptr);
        QStringList seen;
        connect(socket.get(), &SocketService::messageReceived, this, [&seen](const json& m) {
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
        QCOMPARE(seen[0],
                 field.isEmpty()
                     ? QStringLiteral("array")
                     : QStringLiteral("object refused: \"customer_name\": expected text, got array"));
        QVERIFY(errors.isEmpty());
    }

    void refusesNewConnectionsForAWhile() {
        QVERIFY(testsupport::await(socket->connect(url("tok-1"))));
        control("realtime_refuse", {{"ms", 600000}});
        control("realtime_close");
        QTRY_COMPARE(timer->delays.size(), 1);
        timer->fire();
        QTRY_COMPARE(timer->delays.size(), 2);
        QCOMPARE(timer->delays, (QList<qint64>{1, 2}));
        QVERIFY(errors.last().startsWith("Connection failed: "));
        control("realtime_refuse", {{"ms", 0}});
        timer->fire();
        QTRY_VERIFY(socket->isConnectedTo(url("tok-1")));
        QCOMPARE(socket->attempts(), 2); // reset once the channel proves itself
    }
};

QTEST_GUILESS_MAIN(TestRealtimeService)
#include "test_realtime_service.moc"
