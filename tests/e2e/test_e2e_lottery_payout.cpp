// The restaurant's lotteries and its payout wallet in the bundle's app against the stand-in: a lottery
// created and deleted; the wallet unlinked, linked to another number and unlinked again.
#include "journey.h"
#include "order_rows.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QJsonDocument>
#include <QTableView>
#include <QtTest>

namespace {

// Used both for creating (POST on this exact path) and for deleting (DELETE on a longer path
// starting with it).
const QString kLotteries = QStringLiteral("/api/vendor/manage-dirid/");
const QString kLink = QStringLiteral("/api/vendor/add-hesabpay-account/");
const QString kUnlink = QStringLiteral("/api/vendor/delete-hesabpay-account/");
// Title of the lottery this test creates; it differs from the fixture's "Friday Mantu draw", so
// lotteryCard finds only the new one.
const QString kTitle = QStringLiteral("Pulao for the weekend");

} // namespace

// The two slots share one Journey started once in initTestCase and run in declaration order; the
// wallet slot opens settings itself, so it does not depend on where the lottery slot leaves the
// app.
class TestE2eLotteryPayout : public QObject {
    Q_OBJECT
    e2e::Journey journey;

    testsupport::FakeServiceProcess& service() { return journey.service(); }

    // Titles of the listed lottery cards in list order; the deletion check compares this whole
    // list with the one taken before creation.
    QStringList lotteryTitles() const {
        return journey.listedTexts(QStringLiteral("lotteryCard"), QStringLiteral("lotteryTitle"));
    }
    // The card whose title equals the text, or null, which lets it serve as the condition of a
    // QTRY wait.
    QWidget* lotteryCard(const QString& title) const {
        return journey.listedWith(QStringLiteral("lotteryCard"), QStringLiteral("lotteryTitle"), title);
    }
    // The date and time picker: weeksLater weeks after the day it offers, at the time it offers.
    QDateTime pickDateTime(const QString& field, int weeksLater) {
        // Any step that fails returns an invalid QDateTime, which the caller's isValid check turns
        // into a test failure.
        if (!journey.click(field))
            return {};
        if (!journey.waitVisible(QStringLiteral("lotteryDatePicker")))
            return {};
        auto* calendar = journey.visible<QCalendarWidget>(QStringLiteral("lotteryDatePicker"));
        // The calendar's day grid is its QTableView child; each Down key moves the selection one
        // week, so weeksLater 2 lands fourteen days after the offered day.
        auto* days = calendar->findChild<QTableView*>();
        days->setFocus(Qt::OtherFocusReason);
        for (int week = 0; week < weeksLater; ++week)
            QTest::keyClick(days, Qt::Key_Down);
        // Read before confirming, because the picker closes afterwards.
        const QDate day = calendar->selectedDate();
        journey.screenshot(QStringLiteral("e2e_lottery_picker"));
        journey.click(QStringLiteral("pickerConfirmButton"));
        if (!journey.waitGone(QStringLiteral("lotteryDatePicker")) ||
            !journey.waitVisible(QStringLiteral("lotteryTimePicker")))
            return {};
        // The time is left as the picker offers it and only read back.
        const QTime time = journey.visible<QDateTimeEdit>(QStringLiteral("lotteryTimePicker"))->time();
        journey.click(QStringLiteral("pickerConfirmButton"));
        if (!journey.waitGone(QStringLiteral("lotteryTimePicker")))
            return {};
        // Built in local time, matching the toLocalTime comparison of the sent values.
        return QDateTime(day, time);
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QVERIFY(e2e::waitOrders(journey));
    }

    void lotteryCreatedAndDeleted() {
        QVERIFY(journey.open(e2e::Journey::Section::restaurant));
        QVERIFY(journey.waitVisible(QStringLiteral("vendorTab")));
        QVERIFY(journey.openTab(QStringLiteral("/restaurant/lottery")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenLottaries")));
        // Waiting for the fixture's lottery makes sure the list has loaded before its titles are
        // taken as the baseline.
        QTRY_VERIFY_WITH_TIMEOUT(lotteryCard(QStringLiteral("Friday Mantu draw")), 15000);
        const QStringList before = lotteryTitles();
        journey.screenshot(QStringLiteral("e2e_lottery_list"));

        QVERIFY(journey.click(QStringLiteral("lotteryCreateButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenCreateLottary")));
        QVERIFY(journey.waitVisible(QStringLiteral("lotteryFoodField")));
        QVERIFY(journey.type(QStringLiteral("lotteryTitleField"), kTitle));
        // The food combo fills asynchronously; choosing before it has entries would fail.
        QTRY_VERIFY_WITH_TIMEOUT(journey.visible<QComboBox>(QStringLiteral("lotteryFoodField")) &&
                                     journey.visible<QComboBox>(QStringLiteral("lotteryFoodField"))->count() >
                                         0,
                                 15000);
        QVERIFY(journey.choose(QStringLiteral("lotteryFoodField"), QStringLiteral("Kabuli Pulao")));
        // The price is picked as the combo entry "550.00" and checked below as the number 550.0 in
        // the request body.
        QVERIFY(journey.choose(QStringLiteral("lotteryPriceField"), QStringLiteral("550.00")));
        const QDateTime start = pickDateTime(QStringLiteral("lotteryStartField"), 1);
        QVERIFY(start.isValid());
        const QDateTime end = pickDateTime(QStringLiteral("lotteryEndField"), 2);
        QVERIFY(end.isValid());
        QVERIFY(journey.type(QStringLiteral("lotteryJoinersField"), QStringLiteral("150")));
        journey.screenshot(QStringLiteral("e2e_lottery_form"));

        // Marked just before submitting so that the requests checked next come from the
        // submission.
        service().markLog();
        QVERIFY(journey.click(QStringLiteral("lotterySubmitButton")));

        QTRY_VERIFY2_WITH_TIMEOUT(!journey.requests("POST", kLotteries).isEmpty(),
                                  qPrintable(journey.requestList()), 15000);
        const QJsonObject body = e2e::bodyOf(journey.requests("POST", kLotteries).first());
        QCOMPARE(body.value("title").toString(), kTitle);
        QCOMPARE(body.value("food").toInteger(), 101);
        QCOMPARE(body.value("price_value").toDouble(), 550.0);
        QCOMPARE(body.value("joiners_limit").toInteger(), 150);
        const QDateTime sentStart = QDateTime::fromString(body.value("start").toString(), Qt::ISODateWithMs);
        const QDateTime sentEnd = QDateTime::fromString(body.value("end").toString(), Qt::ISODateWithMs);
        QVERIFY2(sentStart.isValid() && sentEnd.isValid(), qPrintable(QJsonDocument(body).toJson()));
        // Parsed with milliseconds and converted to local time, so the check holds whatever offset
        // the app sends, as long as it is the same instant the pickers gave.
        QCOMPARE(sentStart.toLocalTime(), start);
        QCOMPARE(sentEnd.toLocalTime(), end);

        // Back on the list, which shows the new lottery.
        QVERIFY(journey.waitVisible(QStringLiteral("screenLottaries")));
        QTRY_VERIFY_WITH_TIMEOUT(lotteryCard(kTitle), 15000);
        QCOMPARE(lotteryTitles().size(), before.size() + 1);
        journey.screenshot(QStringLiteral("e2e_lottery_created"));

        service().markLog();
        // Looked up inside the new card only, so the fixture's lottery is never deleted; it is
        // scrolled into view first because the card may lie outside the visible part of the list.
        QWidget* remove = lotteryCard(kTitle)->findChild<QWidget*>(QStringLiteral("lotteryDeleteButton"));
        QVERIFY(remove);
        QVERIFY(e2e::Journey::scrollIntoView(remove));
        e2e::Journey::click(remove);
        QVERIFY(journey.waitVisible(QStringLiteral("confirmButton")));
        QVERIFY(journey.click(QStringLiteral("confirmButton")));
        // The first request after the mark must be the DELETE.
        QTRY_VERIFY2_WITH_TIMEOUT(!service().requests().isEmpty() &&
                                      service().requests().first().value("method").toString() == "DELETE",
                                  qPrintable(journey.requestList()), 15000);
        const QString path = service().requests().first().value("path").toString();
        // The path must extend kLotteries, so the bare collection path alone is rejected.
        QVERIFY2(path.startsWith(kLotteries) && path != kLotteries, qPrintable(path));
        // The list returns to the baseline, titles and order alike.
        QTRY_COMPARE_WITH_TIMEOUT(lotteryTitles(), before, 15000);
        journey.screenshot(QStringLiteral("e2e_lottery_deleted"));
    }

    void walletUnlinkedLinkedAndUnlinked() {
        QVERIFY(journey.open(e2e::Journey::Section::settings));
        QVERIFY(journey.waitVisible(QStringLiteral("screenSettings")));
        QVERIFY(journey.click(QStringLiteral("settingsPayoutTile")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenPayout")));
        // The stand-in's vendor starts with a wallet.
        QVERIFY(journey.waitVisible(QStringLiteral("payoutLinkedAccount")));
        // The shown account goes through e2e::westernDigits before it is matched against the
        // fixture's number.
        QVERIFY(e2e::westernDigits(e2e::textOf(journey.visible(QStringLiteral("payoutLinkedAccount"))))
                    .contains(QStringLiteral("+93700000555")));
        journey.screenshot(QStringLiteral("e2e_payout_linked"));

        // expected is the total DELETE count since the mark at the first call: 1 the first time
        // and 2 the second, since no mark comes between.
        const auto unlink = [this](int expected) {
            QVERIFY(journey.click(QStringLiteral("payoutUnlinkButton")));
            QVERIFY(journey.waitVisible(QStringLiteral("confirmButton")));
            QVERIFY(journey.click(QStringLiteral("confirmButton")));
            QTRY_COMPARE_WITH_TIMEOUT(journey.requests("DELETE", kUnlink).size(), expected, 15000);
            QVERIFY(journey.waitVisible(QStringLiteral("okButton")));
            QVERIFY(journey.click(QStringLiteral("okButton")));
            QVERIFY(journey.waitVisible(QStringLiteral("payoutAccountField")));
            QVERIFY(journey.waitGone(QStringLiteral("payoutLinkedAccount")));
        };
        service().markLog();
        unlink(1);
        journey.screenshot(QStringLiteral("e2e_payout_unlinked"));

        // The number is typed with its leading 0 and must reach the service unchanged.
        QVERIFY(journey.type(QStringLiteral("payoutAccountField"), QStringLiteral("0700000777")));
        QVERIFY(journey.click(QStringLiteral("payoutLinkButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("confirmButton")));
        QVERIFY(journey.click(QStringLiteral("confirmButton")));
        QTRY_COMPARE_WITH_TIMEOUT(journey.requests("POST", kLink).size(), 1, 15000);
        QCOMPARE(e2e::bodyOf(journey.requests("POST", kLink).first()).value("hesabpay_account").toString(),
                 QStringLiteral("0700000777"));
        QVERIFY(journey.waitVisible(QStringLiteral("okButton")));
        QVERIFY(journey.click(QStringLiteral("okButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("payoutLinkedAccount")));
        QVERIFY(e2e::westernDigits(e2e::textOf(journey.visible(QStringLiteral("payoutLinkedAccount"))))
                    .contains(QStringLiteral("0700000777")));
        journey.screenshot(QStringLiteral("e2e_payout_relinked"));

        unlink(2);
        // The second unlink sent no further link request: one POST in all since the mark.
        QCOMPARE(journey.requests("POST", kLink).size(), 1);
    }
};

QTEST_MAIN(TestE2eLotteryPayout)
#include "test_e2e_lottery_payout.moc"
