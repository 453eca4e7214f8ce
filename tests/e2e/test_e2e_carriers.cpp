// The carriers of the bundle's app against the stand-in: one added by its phone number and the code
// it is called with, switched off and on again, and removed.
#include "journey.h"
#include "order_rows.h"

#include <QLabel>
#include <QtTest>

namespace {

// Besides the list path, kManage is the prefix of the per-carrier paths built below: for carrier
// id 42 the switch path is "/api/vendor/manage-carriers/42/enable-disable-carrier/" and the
// removal path is "/api/vendor/manage-carriers/42/".
const QString kManage = QStringLiteral("/api/vendor/manage-carriers/");
const QString kAdd = QStringLiteral("/api/vendor/add-carrier/");
const QString kSearch = QStringLiteral("/api/vendor/manage-carriers/search-carrier/");
const QString kNewCarrier = QStringLiteral("Farid Haidari");

} // namespace

class TestE2eCarriers : public QObject {
    Q_OBJECT
    e2e::Journey journey;
    // Set at the end of addsACarrierByPhoneAndCode from the new card's carrierId property; the
    // later slots first check it is positive, so they fail there instead of building paths with id
    // 0.
    qint64 carrierId = 0;

    testsupport::FakeServiceProcess& service() { return journey.service(); }

    // Names of all listed cards, including those scrolled out of view, in list order; the
    // comparisons below therefore depend on order.
    QStringList cardNames() const {
        return journey.listedTexts(QStringLiteral("carrierCard"), QStringLiteral("carrierName"));
    }
    QWidget* card(const QString& name) const {
        return journey.listedWith(QStringLiteral("carrierCard"), QStringLiteral("carrierName"), name);
    }
    // Empty when no card of that name is listed or it has no status chip.
    QString statusOf(const QString& name) const {
        QWidget* found = card(name);
        return found ? e2e::textOf(found->findChild<QWidget*>(QStringLiteral("statusChip"))) : QString();
    }
    // Clicks a control of the new carrier's card and confirms the question it asks.
    void clickAndConfirm(const QString& control) {
        // A failing check here returns from this helper only; the failure is still recorded for
        // the calling slot.
        QWidget* found = card(kNewCarrier);
        QVERIFY(found);
        QWidget* button = found->findChild<QWidget*>(control);
        QVERIFY(button);
        // Waits, within the default try timeout, for the control to be enabled before it is
        // clicked.
        QTRY_VERIFY(button->isEnabled());
        journey.screenshot(QStringLiteral("e2e_carriers_before_") + control);
        // Clicked as a widget, not by name, since every card has controls with these names.
        e2e::Journey::click(button);
        QVERIFY(journey.waitVisible(QStringLiteral("confirmButton")));
        QVERIFY(journey.click(QStringLiteral("confirmButton")));
        // Waiting for the dialog to close keeps the caller's log checks after the confirmation.
        QVERIFY(journey.waitGone(QStringLiteral("confirmButton")));
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        // The window opens on the orders; their cards showing means the start is done before
        // switching section.
        QVERIFY(e2e::waitOrders(journey));
        QVERIFY(journey.open(e2e::Journey::Section::carriers));
        QVERIFY(journey.waitVisible(QStringLiteral("screenCarriers")));
        QTRY_COMPARE_WITH_TIMEOUT(cardNames(), (QStringList{"Rahim Ahmadi", "Sayed Jawad", "Nasir Wardak"}),
                                  15000);
        journey.screenshot(QStringLiteral("e2e_carriers_list"));
    }

    void addsACarrierByPhoneAndCode() {
        // Marked before the first click, so requests() below counts only this slot's traffic.
        service().markLog();
        QVERIFY(journey.click(QStringLiteral("addCarrierButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenAddCarrier")));
        // Only the national number; the PATCH body below shows the app adding the +93 prefix.
        QVERIFY(journey.type(QStringLiteral("carrierPhoneField"), QStringLiteral("700000204")));
        QVERIFY(journey.click(QStringLiteral("searchButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("foundName")));
        QCOMPARE(e2e::textOf(journey.visible(QStringLiteral("foundName"))), kNewCarrier);
        const QList<QJsonObject> searches = service().requestsTo(kSearch);
        QCOMPARE(searches.size(), 1);
        QVERIFY2(searches.first().value("query").toString().contains(QStringLiteral("700000204")),
                 qPrintable(searches.first().value("query").toString()));
        journey.screenshot(QStringLiteral("e2e_carriers_found"));

        QVERIFY(journey.click(QStringLiteral("verifyButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("otpBoxes")));
        // The verify button sends the full number as PATCH to kAdd; the typed code then goes as
        // POST to the same path, with the number again.
        QTRY_COMPARE(journey.requests(QStringLiteral("PATCH"), kAdd).size(), 1);
        const QJsonObject call = e2e::bodyOf(journey.requests(QStringLiteral("PATCH"), kAdd).first());
        QCOMPARE(call.value("phone_number").toString(), QStringLiteral("+93700000204"));
        // The code boxes take the keys themselves, so they are focused by a click and typed into
        // with keyClicks.
        QVERIFY(journey.click(QStringLiteral("otpBoxes")));
        QTest::keyClicks(journey.visible(QStringLiteral("otpBoxes")), QStringLiteral("654321"));
        QTRY_COMPARE_WITH_TIMEOUT(journey.requests(QStringLiteral("POST"), kAdd).size(), 1, 15000);
        const QJsonObject confirm = e2e::bodyOf(journey.requests(QStringLiteral("POST"), kAdd).first());
        QCOMPARE(confirm.value("otp").toString(), QStringLiteral("654321"));
        QCOMPARE(confirm.value("phone_number").toString(), QStringLiteral("+93700000204"));
        QVERIFY(journey.waitGone(QStringLiteral("otpBoxes")));
        journey.screenshot(QStringLiteral("e2e_carriers_added"));

        // Back on the list, reloaded with the new carrier.
        QVERIFY(journey.click(QStringLiteral("backButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenCarriers")));
        // The new carrier is added at the end of the list.
        QTRY_COMPARE_WITH_TIMEOUT(
            cardNames(), (QStringList{"Rahim Ahmadi", "Sayed Jawad", "Nasir Wardak", kNewCarrier}), 15000);
        QVERIFY(journey.requests(QStringLiteral("GET"), kManage).size() >= 1);
        carrierId = card(kNewCarrier)->property("carrierId").toLongLong();
        QVERIFY(carrierId > 0);
    }

    void switchesItOffAndOn() {
        QVERIFY(carrierId > 0);
        const QString flip =
            kManage + QString::number(carrierId) + QStringLiteral("/enable-disable-carrier/");
        // The status text is captured and compared, not checked against fixed words.
        const QString active = statusOf(kNewCarrier);
        service().markLog();
        clickAndConfirm(QStringLiteral("statusChip"));
        // Switching is a GET on the carrier's switch path; the log is marked once for both
        // switches, so the count reaches 2 after the second.
        QTRY_COMPARE_WITH_TIMEOUT(journey.requests(QStringLiteral("GET"), flip).size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(card(kNewCarrier) && statusOf(kNewCarrier) != active, 15000);
        const QString inactive = statusOf(kNewCarrier);
        journey.screenshot(QStringLiteral("e2e_carriers_switched_off"));

        clickAndConfirm(QStringLiteral("statusChip"));
        QTRY_COMPARE_WITH_TIMEOUT(journey.requests(QStringLiteral("GET"), flip).size(), 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(kNewCarrier), active, 15000);
        QVERIFY(inactive != active);
        // No request may go to the carrier's own path while switching; the logged list is printed
        // on failure.
        QVERIFY2(service().requestsTo(kManage + QString::number(carrierId) + "/").isEmpty(),
                 qPrintable(journey.requestList()));
    }

    void removesIt() {
        QVERIFY(carrierId > 0);
        const QString path = kManage + QString::number(carrierId) + QStringLiteral("/");
        service().markLog();
        clickAndConfirm(QStringLiteral("deleteButton"));
        // Removal is a DELETE on the carrier's own path; afterwards only the three starting
        // carriers remain.
        QTRY_COMPARE_WITH_TIMEOUT(journey.requests(QStringLiteral("DELETE"), path).size(), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(cardNames(), (QStringList{"Rahim Ahmadi", "Sayed Jawad", "Nasir Wardak"}),
                                  15000);
        journey.screenshot(QStringLiteral("e2e_carriers_removed"));
    }
};

// The private slots run in declaration order; each later slot relies on the carrier added earlier.
QTEST_MAIN(TestE2eCarriers)
#include "test_e2e_carriers.moc"
