// The stand-in's soak traffic against a plain WebSocket client: its record of what reached a
// subscribed connection is what the soak journey checks the app against, so it must be exact.
#include "support/fake_service_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QWebSocket>
#include <QtTest>

namespace {

QSet<qint64> idSet(const QJsonValue& ids) {
    QSet<qint64> set;
    for (const QJsonValue& id : ids.toArray())
        set.insert(id.toInteger());
    return set;
}

} // namespace

class TestSoakTraffic : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    QString token;
    qint64 vendor = 0;

    // A client on the realtime channel; collects the orders it hears of.
    struct Client {
        QWebSocket socket;
        QSet<qint64> newOrders, cancelled;
    };
    // Opens the client's connection; false when it does not open.
    bool open(Client& client) {
        connect(&client.socket, &QWebSocket::textMessageReceived, this, [&client](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            const QJsonObject data = message.value("data").toObject();
            if (message.value("type") == "NEW_ORDER")
                client.newOrders.insert(data.value("id").toInteger());
            else if (message.value("type") == "ORDER_CANCELLED")
                client.cancelled.insert(data.value("orderId").toInteger());
        });
        QSignalSpy opened(&client.socket, &QWebSocket::connected);
        client.socket.open(QUrl(service.realtimeUrl(token)));
        return opened.wait(10000);
    }

    void subscribe(Client& client) {
        const QJsonObject message{{"type", "SUBSCRIBE_VENDOR"}, {"data", QJsonObject{{"vendorId", vendor}}}};
        client.socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }

    QJsonObject runSoak(const QJsonObject& plan) {
        const QJsonObject started = service.control("soak_start", plan);
        if (!started.value("ok").toBool())
            return started;
        QJsonObject record;
        const bool finished = QTest::qWaitFor(
            [&] {
                record = service.control("soak_record");
                return !record.value("running").toBool();
            },
            20000);
        if (!finished)
            qWarning("the soak did not finish");
        return record;
    }

    int statusOfGet(QNetworkAccessManager& network, const QString& path) {
        QNetworkRequest request(QUrl(service.baseUrl() + path));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(10000);
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
    }

    void init() {
        service.control("reset");
        const QJsonObject pair = service.control("issue-tokens");
        token = pair.value("access").toString();
        vendor = pair.value("id").toInteger();
        QVERIFY(!token.isEmpty());
        service.markLog();
    }

    // Every message the subscribed client heard is in the record as delivered, and only those.
    void subscribedClientHearsWhatTheRecordSays() {
        Client client;
        QVERIFY(open(client));
        subscribe(client);
        QTRY_COMPARE(service.requestsTo("/ws/vendor/").size(), 1); // the subscription has arrived

        const QJsonObject record = runSoak({{"events", 40}, {"rate", 200}, {"keep", 6}});
        QVERIFY(!record.value("running").toBool());
        QCOMPARE(record.value("events").toInt(), 40);
        const QSet<qint64> deliveredNew = idSet(record.value("delivered_new"));
        const QSet<qint64> deliveredCancelled = idSet(record.value("delivered_cancelled"));
        QCOMPARE(deliveredNew.size() + deliveredCancelled.size(), 40);
        QVERIFY(!deliveredCancelled.isEmpty());
        QVERIFY(QSet<qint64>(deliveredCancelled).subtract(deliveredNew).isEmpty()); // only its own orders
        // Never more than keep waiting at once: at most 6 more new ones than cancellations.
        QVERIFY(deliveredNew.size() - deliveredCancelled.size() <= 6);
        QVERIFY(record.value("undelivered_new").toArray().isEmpty());
        QVERIFY(record.value("undelivered_cancelled").toArray().isEmpty());
        QTRY_COMPARE(client.newOrders, deliveredNew);
        QTRY_COMPARE(client.cancelled, deliveredCancelled);
        QCOMPARE(record.value("subscriptions").toArray().size(), 0); // subscribed before the start
    }

    // A connection that never subscribed hears nothing, and the record says nothing was delivered.
    void unsubscribedConnectionIsNotCounted() {
        Client client;
        QVERIFY(open(client));
        QSignalSpy heard(&client.socket, &QWebSocket::textMessageReceived);
        const QJsonObject record = runSoak({{"events", 20}, {"rate", 200}, {"keep", 4}});
        QVERIFY(record.value("delivered_new").toArray().isEmpty());
        QVERIFY(record.value("delivered_cancelled").toArray().isEmpty());
        QCOMPARE(record.value("undelivered_new").toArray().size() +
                     record.value("undelivered_cancelled").toArray().size(),
                 20);
        QVERIFY(!heard.wait(200));
    }

    // The drops close the subscribed connection; a new one that subscribes is in the record.
    void dropsAndSubscriptionsAreRecorded() {
        Client client;
        QSignalSpy closed(&client.socket, &QWebSocket::disconnected);
        QVERIFY(open(client));
        subscribe(client);
        QTRY_COMPARE(service.requestsTo("/ws/vendor/").size(), 1);
        QVERIFY(service.control("soak_start", {{"events", 1000}, {"rate", 100}, {"drop_every_ms", 300}})
                    .value("ok")
                    .toBool());
        QVERIFY(closed.wait(10000));
        Client again;
        QVERIFY(open(again));
        subscribe(again);
        QTRY_COMPARE(service.control("soak_record").value("subscriptions").toArray().size(), 1);
        const QJsonObject record = service.control("soak_stop");
        QVERIFY(!record.value("running").toBool());
        const QJsonArray drops = record.value("drops").toArray();
        QVERIFY(!drops.isEmpty());
        QCOMPARE(drops.first().toObject().value("closed").toInt(), 1);
        const QJsonObject subscription = record.value("subscriptions").toArray().first().toObject();
        QVERIFY(subscription.value("at_ms").toInteger() >
                drops.first().toObject().value("at_ms").toInteger());
    }

    // An order that was decided meanwhile is the vendor's: the soak never cancels it, whatever it
    // picks among the orders it keeps waiting.
    void aDecidedOrderLeavesTheSoaksWaitingSet() {
        QVERIFY(service.control("soak_start", {{"events", 1000}, {"rate", 50}, {"keep", 3}})
                    .value("ok")
                    .toBool());
        QTRY_VERIFY(service.control("soak_record").value("undelivered_new").toArray().size() >= 3);
        // One of its orders still waiting, decided between two of its events.
        qint64 decided = 0;
        for (int attempt = 0; attempt < 5 && !decided; ++attempt) {
            const QJsonObject record = service.control("soak_record");
            const QSet<qint64> waiting =
                idSet(record.value("store_waiting")).intersect(idSet(record.value("undelivered_new")));
            if (waiting.isEmpty())
                continue;
            const qint64 id = *waiting.cbegin();
            const QJsonObject left =
                service.control("order_leaves_silently", {{"order_id", id}, {"status", "preparing"}});
            if (left.value("was").toString() == "waiting")
                decided = id;
        }
        QVERIFY(decided > 0);
        QTest::qWait(600); // some thirty events, most of them cancellations
        const QJsonObject record = service.control("soak_stop");
        QVERIFY(record.value("undelivered_cancelled").toArray().size() > 5);
        QVERIFY(!idSet(record.value("undelivered_cancelled")).contains(decided));
        QVERIFY(!idSet(record.value("store_cancelled")).contains(decided));
    }

    // One request in fail_every fails while the soak runs, and none once it has stopped.
    void oneRequestInSoManyFails() {
        QVERIFY(
            service.control("soak_start", {{"events", 100000}, {"rate", 1}, {"keep", 2}, {"fail_every", 4}})
                .value("ok")
                .toBool());
        QNetworkAccessManager network;
        QList<int> statuses;
        for (int i = 0; i < 8; ++i)
            statuses << statusOfGet(network, "/api/vendor/vendor-orders/?status=waiting");
        QCOMPARE(statuses, QList<int>({200, 200, 200, 500, 200, 200, 200, 500}));
        QCOMPARE(service.control("soak_stop").value("failed_requests").toInt(), 2);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(statusOfGet(network, "/api/vendor/vendor-orders/?status=waiting"), 200);
    }
};

QTEST_MAIN(TestSoakTraffic)
#include "test_soak_traffic.moc"
