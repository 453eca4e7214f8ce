// A page of six waiting orders listed, more behind it, the pointer resting on the second card's
// accept. The top order leaves
// without a message (decided on another device), then the channel drops and opens again, and its
// refetch slides the third order under the pointer. A click soon after must not decide it: the
// vendor aimed at the order that was there.
#include "journey.h"
#include "order_rows.h"
#include "waiting_orders.h"

#include <QUrlQuery>
#include <QtTest>

class TestE2eOrderSwap : public QObject {
    Q_OBJECT
    e2e::Journey journey;

private slots:
    void initTestCase() {
        const QString failed = e2e::startPaged(journey, 6);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void aCardThatSlidUnderThePointerIsNotDecided_data() {
        QTest::addColumn<int>("clickAfterMs");
        QTest::newRow("150 ms after the refetch") << 150;
        QTest::newRow("300 ms after the refetch") << 300;
    }

    void aCardThatSlidUnderThePointerIsNotDecided() {
        QFETCH(int, clickAfterMs);
        const QList<qint64> placed = e2e::makeWaiting(journey, 10);
        QVERIFY(e2e::reloadWaitingTab(journey));
        QTRY_COMPARE_WITH_TIMEOUT(e2e::listedIds(journey).mid(0, 6), placed.mid(0, 6), 15000);
        QAbstractItemView* view = e2e::orderList(journey);
        QVERIFY(view);
        view->scrollToTop();
        QVERIFY(e2e::waitListSettled(journey, 600));
        const qint64 top = placed[0];
        const qint64 aimed = placed[1];
        const qint64 slid = placed[2];

        // The pointer rests on the second card's accept.
        const QRect accept = e2e::orderPart(view, 1, "accept");
        QVERIFY(!accept.isNull() && view->viewport()->rect().contains(accept.center()));
        QWindow* window = journey.window()->windowHandle();
        const QPoint at = view->viewport()->mapTo(journey.window(), accept.center());
        QTest::mouseMove(window, at);
        QTest::qWait(700);

        journey.service().markLog();
        const QJsonObject left =
            journey.service().control("order_leaves_silently", {{"order_id", top}, {"status", "preparing"}});
        QVERIFY2(left.value("ok").toBool(), qPrintable(left.value("error").toString()));
        QCOMPARE(journey.service().control("realtime_close").value("closed").toInt(), 1);
        // The reopened channel's refetch: the third order takes the row under the pointer.
        QTRY_VERIFY_WITH_TIMEOUT(e2e::listedIds(journey).value(1) == slid, 15000);
        QCOMPARE(e2e::listedIds(journey).first(), aimed);
        QTest::qWait(clickAfterMs);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);

        // An estimate and a decision would be out well within this.
        QTest::qWait(1500);
        QStringList decided;
        for (const QJsonObject& line : journey.service().requestsTo("/api/vendor/estimate-order-time/"))
            decided << QUrlQuery(line.value("query").toString()).queryItemValue("order_id");
        QVERIFY2(!decided.contains(QString::number(slid)),
                 qPrintable(QStringLiteral("the order that slid under the pointer was decided: %1 of %2")
                                .arg(slid)
                                .arg(decided.join(", "))));
        QVERIFY(journey.messages("VENDOR_ACCEPTED").isEmpty());
        QCOMPARE(e2e::statusAtService(journey, slid), QString("waiting"));
        QVERIFY(e2e::listedIds(journey).contains(slid));
    }
};

QTEST_MAIN(TestE2eOrderSwap)
#include "test_e2e_order_swap.moc"
