// Signed in, the stand-in pushes a new order: it shows at the top with the new-order sound, is
// accepted with its estimate, opened and handed to a free carrier; a cancelled order leaves.
#include "journey.h"
#include "order_rows.h"

#include <kit/gui/engine/engine.h>

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QMediaPlayer>
#include <QMutex>
#include <QUrlQuery>
#include <QtTest>

namespace {

// What the app prints, as it prints it: the new-order sound reports a failed playback there.
QMutex printedLock;
QStringList printed;
QtMessageHandler previousHandler = nullptr;

void keepPrinted(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
        QMutexLocker lock(&printedLock);
        printed << text;
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

int printedStartingWith(const QString& start) {
    QMutexLocker lock(&printedLock);
    int count = 0;
    for (const QString& line : std::as_const(printed))
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

// The audio players that were given the new-order sound (on a machine with an audio output).
int beepPlayers() {
    kit::Engine* engine = kit::Engine::current();
    if (!engine)
        return 0;
    int count = 0;
    for (QMediaPlayer* player : engine->findChildren<QMediaPlayer*>())
        count += player->source().path().endsWith(QLatin1String("/sounds/beep.mp3")) ? 1 : 0;
    return count;
}

} // namespace

class TestE2eLiveOrder : public QObject {
    Q_OBJECT
    e2e::Journey journey;
    qint64 pushedId = 0;
    QString pushedCustomer;

    // The listed orders' customers, top first.
    QStringList cards() const { return e2e::listedCustomers(journey); }
    // The row of the customer's order, or -1.
    int cardOf(const QString& customer) const { return int(cards().indexOf(customer)); }
    QWidget* action(const QString& which) const {
        for (QWidget* button : journey.allVisible("orderActionButton"))
            if (button->property("action").toString() == which)
                return button;
        return nullptr;
    }

    // The status chip of the order shown in the details.
    QString detailsStatus() const {
        QWidget* details = journey.visible("orderDetails");
        return details ? e2e::textOf(details->findChild<QWidget*>("statusChip")) : QString();
    }

private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(keepPrinted);
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // Started with the vendor's tokens in the keyring: the window, the stand-in's waiting order and
    // the channel subscribed for the vendor.
    void theSignedInListShowsTheOrders() {
        QTRY_COMPARE(journey.window()->windowTitle(), QString("Orvane | Food Delivery App"));
        QTRY_VERIFY_WITH_TIMEOUT(!cards().isEmpty(), 15000);
        QCOMPARE(cards().first(), QString("Ahmad Karimi"));
        QVERIFY(!journey.service().requestsTo("/api/vendor/vendor-orders/").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
        QCOMPARE(journey.messages("SUBSCRIBE_VENDOR").first()["data"].toObject()["vendorId"].toInteger(),
                 journey.accountId());
        journey.screenshot("e2e_live_order_list");
    }

    // The pushed order goes to the top of the waiting list, and the new-order sound is tried: it
    // plays where the machine has an audio output, and its failure is printed where it has none.
    void aPushedOrderShowsAtTheTopWithTheSound() {
        const int before = cards().size();
        const int failedBefore = printedStartingWith("Audio playback failed: ");
        const int fallbacksBefore = printedStartingWith("Vibration failed: ");
        QCOMPARE(beepPlayers(), 0);
        const QJsonObject pushed = journey.service().control("realtime_demo_order");
        QCOMPARE(pushed.value("sent").toInt(), 1);
        pushedId = pushed.value("order_id").toInteger();
        QTRY_COMPARE_WITH_TIMEOUT(cards().size(), before + 1, 10000);
        pushedCustomer = cards().first();
        QVERIFY(pushedCustomer != QString("Ahmad Karimi"));
        QCOMPARE(cards().at(1), QString("Ahmad Karimi"));
        // Without an audio output the fallback runs too (no vibration on a desktop).
        QTRY_VERIFY_WITH_TIMEOUT(beepPlayers() == 1 ||
                                     (printedStartingWith("Audio playback failed: ") == failedBefore + 1 &&
                                      printedStartingWith("Vibration failed: ") == fallbacksBefore + 1),
                                 10000);
        auto* badge = journey.window()->findChild<QLabel*>("badge_waiting");
        QVERIFY(badge);
        QTRY_VERIFY(badge->isVisible());
        QVERIFY(!badge->text().isEmpty());
        journey.screenshot("e2e_live_order_new");
    }

    // Accepting asks the estimate and then tells the channel; the order leaves the waiting list.
    void acceptingAsksTheEstimateAndTellsTheChannel() {
        journey.service().markLog();
        QVERIFY(e2e::tapOrder(journey, 0, "accept"));
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("VENDOR_ACCEPTED").size(), 1, 10000);
        const QList<QJsonObject> estimates = journey.service().requestsTo("/api/vendor/estimate-order-time/");
        QCOMPARE(estimates.size(), 1);
        const QUrlQuery query(estimates.first().value("query").toString());
        QCOMPARE(query.queryItemValue("order_id"), QString::number(pushedId));
        QCOMPARE(query.queryItemValue("is_accepted"), QString("true"));
        // The channel hears of the order first, then of the decision with the estimate.
        QCOMPARE(journey.messages("SUBSCRIBE_ORDER").size(), 1);
        QCOMPARE(journey.messages("SUBSCRIBE_ORDER").first()["data"].toObject()["orderId"].toInteger(),
                 pushedId);
        const QJsonObject estimate = journey.messages("VENDOR_ACCEPTED").first()["data"].toObject();
        QCOMPARE(estimate["orderId"].toInteger(), pushedId);
        QCOMPARE(estimate["preparation_time"].toInt(), 20); // the stand-in's estimate
        QCOMPARE(estimate["total_time"].toInt(), 35);
        QTRY_VERIFY(cardOf(pushedCustomer) < 0);
        QCOMPARE(cards().first(), QString("Ahmad Karimi"));
        journey.screenshot("e2e_live_order_accepted");
    }

    // Under the preparing tab the accepted order opens in the details beside the list.
    void theAcceptedOrderOpens() {
        QVERIFY(journey.click("statusChip_preparing"));
        QTRY_VERIFY_WITH_TIMEOUT(cardOf(pushedCustomer) >= 0, 10000);
        QVERIFY(e2e::tapOrder(journey, cardOf(pushedCustomer), "card"));
        QVERIFY(journey.waitVisible("orderDetails"));
        QTRY_VERIFY_WITH_TIMEOUT(action("packAndAssign"), 10000);
        QCOMPARE(detailsStatus(), QString("در حال آماده‌سازی")); // preparing
        QVERIFY(!journey.service()
                     .requestsTo(QStringLiteral("/api/vendor/vendor-orders/%1/").arg(pushedId))
                     .isEmpty());
        const QStringList shown = journey.shownTexts();
        QVERIFY2(shown.join('\n').contains(pushedCustomer), qPrintable(shown.join(" | ")));
        journey.screenshot("e2e_live_order_details");
    }

    // The dialog lists the stand-in's one free carrier (the others are busy or inactive); the
    // tapped row gets the order.
    void theOrderGoesToAFreeCarrier() {
        journey.service().markLog();
        e2e::Journey::click(action("packAndAssign"));
        QTRY_VERIFY_WITH_TIMEOUT(!journey.allVisible("carrierRow").isEmpty(), 10000);
        const QList<QWidget*> rows = journey.allVisible("carrierRow");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(e2e::textOf(rows.first()->findChild<QWidget*>("carrierName")), QString("Rahim Ahmadi"));
        journey.screenshot("e2e_live_order_carriers");
        e2e::Journey::click(rows.first());
        QTRY_COMPARE_WITH_TIMEOUT(
            journey.service().requestsTo("/api/vendor/set-order-state-carrying/").size(), 1, 10000);
        const QJsonObject assignment =
            journey.service().requestsTo("/api/vendor/set-order-state-carrying/").first();
        QCOMPARE(QJsonDocument::fromJson(assignment.value("body").toString().toUtf8()).object(),
                 (QJsonObject{{"order_id", pushedId}, {"carrier_id", 31}}));
        // The dialog closes, the details show the order on its way, the card leaves the tab.
        QVERIFY(journey.waitGone("carrierRow"));
        QTRY_VERIFY(!action("packAndAssign"));
        QTRY_COMPARE(detailsStatus(), QString("در راه")); // carrying
        QTRY_VERIFY(cardOf(pushedCustomer) < 0);
        journey.screenshot("e2e_live_order_assigned");
    }

    // A cancellation from the service takes the waiting order off the list.
    void aCancelledOrderLeavesTheList() {
        QVERIFY(journey.click("statusChip_waiting"));
        QTRY_VERIFY_WITH_TIMEOUT(cardOf("Ahmad Karimi") >= 0, 10000);
        const QJsonObject sent = journey.service().control("realtime_order_cancelled", {{"order_id", 101}});
        QCOMPARE(sent.value("sent").toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(cardOf("Ahmad Karimi") < 0, 10000);
        QVERIFY(journey.waitVisible("emptyOrders"));
        journey.screenshot("e2e_live_order_cancelled");
    }
};

QTEST_MAIN(TestE2eLiveOrder)
#include "test_e2e_live_order.moc"
