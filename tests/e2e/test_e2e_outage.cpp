// The live road through its two faults. An outage: the channel is dropped and refused for a few
// seconds while an order is placed and a listed one is cancelled; once the channel is back, both
// show. A silent channel: the connection stays up but nothing flows; a decision sent on it is lost,
// and a new order goes nowhere. The app's ping finds the channel dead, it reconnects, and the list
// shows the service's truth again: the lost decision's order is waiting once more, the new one is
// listed.
#include "journey.h"
#include "order_rows.h"

#include <QSet>
#include <QtTest>

class TestE2eOutage : public QObject {
    Q_OBJECT
    e2e::Journey journey;

    QSet<qint64> listedIds() const {
        const QList<qint64> ids = e2e::listedIds(journey);
        return QSet<qint64>(ids.begin(), ids.end());
    }
    bool listed(qint64 id) const { return e2e::listedIds(journey).contains(id); }
    QSet<qint64> storeWaiting() {
        QSet<qint64> ids;
        for (const QJsonValue& id : journey.service().control("soak_record").value("store_waiting").toArray())
            ids.insert(id.toInteger());
        return ids;
    }
    int subscriptions() const { return int(journey.messages("SUBSCRIBE_VENDOR").size()); }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(listed(101), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(subscriptions(), 1, 15000);
    }

    void whatHappensDuringAnOutageShowsOnceTheChannelIsBack() {
        auto& service = journey.service();
        service.control("realtime_refuse", {{"ms", 2500}});
        QCOMPARE(service.control("realtime_close").value("closed").toInt(), 1);
        const QJsonObject placed = service.control("realtime_demo_order");
        QCOMPARE(placed.value("sent").toInt(), 0); // nobody heard of it
        const qint64 placedId = placed.value("order_id").toInteger();
        QCOMPARE(service.control("realtime_order_cancelled", {{"order_id", 101}}).value("sent").toInt(), 0);
        // Back-off 1 s (refused), 2 s more (refused or open), 4 s more: open well within 15 s.
        QTRY_COMPARE_WITH_TIMEOUT(subscriptions(), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(listed(placedId) && !listed(101), 10000);
        QCOMPARE(listedIds(), storeWaiting());
        QVERIFY(!journey.visible("listError"));
        journey.screenshot("e2e_outage_back");
    }

    void aSilentChannelIsFoundAndItsLostDecisionShowsAgain() {
        auto& service = journey.service();
        const QSet<qint64> before = listedIds();
        QVERIFY(!before.isEmpty());
        service.markLog();
        QCOMPARE(service.control("realtime_mute").value("muted").toInt(), 1);
        // Accepted on the dead channel: the estimate is asked, the decision goes nowhere.
        QVERIFY(e2e::waitOrders(journey));
        const qint64 decidedId = e2e::listedIds(journey).first();
        QVERIFY(e2e::tapOrder(journey, 0, QStringLiteral("accept")));
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/api/vendor/estimate-order-time/").size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!listed(decidedId), 10000);
        QVERIFY(journey.messages("VENDOR_ACCEPTED").isEmpty());
        const QJsonObject placed = service.control("realtime_demo_order");
        QCOMPARE(placed.value("sent").toInt(), 0);
        const qint64 placedId = placed.value("order_id").toInteger();
        // A ping within 15 s, no answer within 10 s more: dropped and opened again.
        QTRY_COMPARE_WITH_TIMEOUT(subscriptions(), 1, 40000);
        QTRY_VERIFY_WITH_TIMEOUT(listed(decidedId) && listed(placedId), 10000);
        QVERIFY(storeWaiting().contains(decidedId));
        QCOMPARE(listedIds(), storeWaiting());
        journey.screenshot("e2e_outage_silent");
    }
};

QTEST_MAIN(TestE2eOutage)
#include "test_e2e_outage.moc"
