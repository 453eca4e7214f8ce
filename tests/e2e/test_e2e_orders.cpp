// The signed-in order list of the bundle's app against the stand-in: the list, a pushed order,
// accepting it.
#include "journey.h"

#include "support/widget_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QtTest>

// Qt Test runs the private slots in declaration order against one Journey started once in
// initTestCase, so each test builds on what the one before left behind: the order pushed in the
// second test is the top card the third accepts. Cards are found by the object name orderCard, and
// a card's customer is read from its customerName child. Every check on the app polls with a QTRY
// macro, because the list, the subscription and the replies arrive asynchronously.
class TestE2eOrders : public QObject {
    Q_OBJECT
    e2e::Journey journey;

    QList<QWidget*> cards() const { return journey.allVisible("orderCard"); }
    QList<QJsonObject> messages(const QString& type) const { return journey.messages(type); }
    static QString customerOf(QWidget* card) {
        auto* name = card->findChild<QWidget*>("customerName");
        // Reading the generic text property works for any widget type that has it; a card without
        // the child yields an empty string, so the comparison fails instead of crashing.
        return name ? name->property("text").toString() : QString();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
    }

    void signedInListShowsTheOrders() {
        QTRY_VERIFY_WITH_TIMEOUT(journey.window()->isVisible(), 15000);
        QTRY_COMPARE(journey.window()->windowTitle(), QString("Orvane | Food Delivery App"));
        QTRY_VERIFY_WITH_TIMEOUT(!cards().isEmpty(), 15000);
        QCOMPARE(customerOf(cards().first()), QString("Ahmad Karimi")); // the waiting order of the stand-in
        QVERIFY(!journey.service().requestsTo("/api/vendor/vendor-orders/").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
        // The subscription must name the signed-in account, or pushed orders would not reach this
        // vendor.
        QCOMPARE(messages("SUBSCRIBE_VENDOR").first().value("data").toObject().value("vendorId").toInteger(),
                 journey.accountId());
        testsupport::saveScreenshot(journey.window(), "e2e_orders_signed_in");
    }

    void pushedOrderAppearsAtTheTop() {
        // Counted before the push so the list is checked to grow by exactly one.
        const int before = cards().size();
        const QJsonObject pushed = journey.service().control("realtime_demo_order");
        QCOMPARE(pushed.value("sent").toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(cards().size(), before + 1, 10000);
        QVERIFY(customerOf(cards().first()) != QString("Ahmad Karimi"));
        auto* badge = journey.window()->findChild<QLabel*>("badge_waiting");
        QVERIFY(badge);
        QTRY_VERIFY(badge->isVisible());
        testsupport::saveScreenshot(journey.window(), "e2e_orders_new_order");
    }

    void acceptingAsksTheEstimateAndTellsTheChannel() {
        journey.service().markLog();
        QWidget* top = cards().first();
        auto* accept = top->findChild<QAbstractButton*>("acceptControl");
        QVERIFY(accept);
        testsupport::clickThroughWindow(accept);
        QTRY_VERIFY_WITH_TIMEOUT(!journey.service().requestsTo("/api/vendor/estimate-order-time/").isEmpty(),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(messages("VENDOR_ACCEPTED").size(), 1, 10000);
    }
};

QTEST_MAIN(TestE2eOrders)
#include "test_e2e_orders.moc"
