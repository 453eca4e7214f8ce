// Twenty waiting orders in pages of 3, the window focused: the vendor accepts the top card, again
// and again, until no card is left, while the stand-in applies each decision late in one of the
// ways a service that hands channel messages to a worker does. Every order must end decided at the
// service, none left waiting there unseen, the list empty and the waiting counter at 0.
#include "journey.h"
#include "order_rows.h"
#include "waiting_orders.h"

#include <QJsonArray>
#include <QSet>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int kOrders = 20;
constexpr int kPageSize = 3;
// The vendor looks at the list before each click: it has not moved for this long (past the
// list's settle guard of half a second).
constexpr int kLookMs = 600;

QString idsText(const QList<qint64>& ids) {
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QStringLiteral(", "));
}

} // namespace

class TestE2eOrderDrain : public QObject {
    Q_OBJECT
    e2e::Journey journey;

private slots:
    void initTestCase() {
        const QString failed = e2e::startPaged(journey, kPageSize);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // Each decision reaches the store in its own way: just after the service's next order-list
    // answer (its REST worker ahead of its channel's), a moment after it is read, or at once.
    void drainingFromTheTopDecidesEveryOrder_data() {
        QTest::addColumn<QJsonObject>("lateness");
        QTest::newRow("after the next list answer") << QJsonObject{{"after_list", true}};
        QTest::newRow("0.05 s late") << QJsonObject{{"ms", 50}};
        QTest::newRow("0.3 s late") << QJsonObject{{"ms", 300}};
        QTest::newRow("1 s late") << QJsonObject{{"ms", 1000}};
        QTest::newRow("at once") << QJsonObject{};
    }

    void drainingFromTheTopDecidesEveryOrder() {
        QFETCH(QJsonObject, lateness);
        QVERIFY(journey.service().control("realtime_late_decisions", lateness).value("ok").toBool());
        const QList<qint64> placed = e2e::makeWaiting(journey, kOrders);
        QCOMPARE(placed.size(), kOrders);
        QVERIFY(e2e::reloadWaitingTab(journey));
        QTRY_VERIFY_WITH_TIMEOUT(
            !e2e::listedIds(journey).isEmpty() && e2e::listedIds(journey).first() == placed.first(), 15000);
        journey.service().markLog();

        // The top card's accept, until the list stays empty. A click the list's guard swallowed
        // (the cards had just moved) is tried again after the next look.
        int clicks = 0;
        QSet<qint64> accepted;
        while (clicks < 3 * kOrders) {
            QVERIFY2(e2e::waitListSettled(journey, kLookMs), "the list never settled");
            if (e2e::listedIds(journey).isEmpty())
                break;
            const qsizetype sentBefore = journey.messages("VENDOR_ACCEPTED").size();
            QVERIFY(e2e::tapOrder(journey, 0, "accept"));
            ++clicks;
            (void)QTest::qWaitFor([&] { return journey.messages("VENDOR_ACCEPTED").size() > sentBefore; },
                                  3000);
        }
        for (const QJsonObject& message : journey.messages("VENDOR_ACCEPTED"))
            accepted.insert(message.value("data").toObject().value("orderId").toInteger());
        // The last decisions reach the store.
        (void)QTest::qWaitFor([&] { return waitingOf(placed).isEmpty(); }, 3000);

        const QList<qint64> left = waitingOf(placed);
        int decided = 0;
        for (qint64 id : placed)
            decided += e2e::statusAtService(journey, id) == QLatin1String("preparing") ? 1 : 0;
        const bool empty = QTest::qWaitFor([&] { return journey.visible("emptyOrders") != nullptr; }, 3000);
        const bool counted = QTest::qWaitFor([&] { return e2e::waitingCounter(journey) == "0"; }, 3000);
        std::printf("drain, %s: %d of %d orders decided, %lld still waiting at the service (%s); %lld cards "
                    "listed, the empty state %s, the waiting counter at %s; %d clicks, %lld accepts sent, "
                    "%lld list requests\n",
                    QTest::currentDataTag(), decided, kOrders, qint64(left.size()), qPrintable(idsText(left)),
                    qint64(e2e::listedIds(journey).size()), empty ? "shown" : "not shown",
                    qPrintable(e2e::waitingCounter(journey)), clicks, qint64(accepted.size()),
                    qint64(journey.requests("GET", "/api/vendor/vendor-orders/").size()));
        std::fflush(stdout);

        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 orders wait at the service, never shown: %2")
                                                .arg(left.size())
                                                .arg(idsText(left))));
        QCOMPARE(decided, kOrders);
        QCOMPARE(accepted, QSet<qint64>(placed.cbegin(), placed.cend()));
        QVERIFY(empty);
        // The counter is the service's answer to the last request for it, which the app makes as it
        // sends the last decision: it must not stay behind the service.
        QVERIFY2(counted, qPrintable("the waiting counter shows " + e2e::waitingCounter(journey) +
                                     " while no order waits at the service"));
    }

private:
    // Those of the orders the stand-in still holds as waiting.
    QList<qint64> waitingOf(const QList<qint64>& ids) {
        const QList<qint64> waiting = e2e::waitingAtService(journey);
        QList<qint64> left;
        for (qint64 id : ids)
            if (waiting.contains(id))
                left << id;
        return left;
    }
};

QTEST_MAIN(TestE2eOrderDrain)
#include "test_e2e_order_drain.moc"
