// The ends of a session: signing out, a session the service no longer renews, and an account the
// service does not take as a vendor (409). Each ends on the sign-in page with the tokens gone.
#include "journey.h"
#include "order_rows.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

const QString kNationalNumber = QStringLiteral("700000001");
const QString kCode = QStringLiteral("123456");

// The stand-in's log lines of realtime connections that ended.
QList<QJsonObject> channelsClosed(const QList<QJsonObject>& log) {
    QList<QJsonObject> closed;
    for (const QJsonObject& line : log)
        if (line.value("method").toString() == "WS" && line.value("event").toString() == "closed")
            closed << line;
    return closed;
}

} // namespace

class TestE2eSession : public QObject {
    Q_OBJECT
    e2e::Journey journey;

    bool signedOut() const {
        return !journey.storedSecret("auth_token") && !journey.storedSecret("refresh_token");
    }
    // Back in as the stand-in's vendor, with the order list and a subscribed channel.
    void signInAgain() {
        journey.service().markLog();
        QVERIFY(journey.signIn(kNationalNumber, kCode));
        QVERIFY(e2e::waitOrders(journey));
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
        QVERIFY(journey.storedSecret("auth_token"));
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QVERIFY(e2e::waitOrders(journey));
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
    }

    // The settings' sign-out: the app closes its channel itself (a normal close), the tokens go
    // and the sign-in page shows.
    void signingOutClosesTheChannelAndShowsTheSignInPage() {
        journey.service().markLog();
        QVERIFY(journey.click("sideBarItem4"));
        QVERIFY(journey.waitVisible("settingsSignOutTile"));
        journey.screenshot("e2e_session_settings");
        QVERIFY(journey.click("settingsSignOutTile"));
        QVERIFY(journey.waitVisible("FormAuth"));
        QTRY_COMPARE_WITH_TIMEOUT(channelsClosed(journey.service().requests()).size(), 1, 10000);
        QCOMPARE(channelsClosed(journey.service().requests()).first().value("code").toInt(), 1000);
        // The sign-in page comes as the sign-out begins; the keyring's deletes land behind it.
        QTRY_VERIFY_WITH_TIMEOUT(signedOut(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!journey.storedSecret("auth_id"), 10000);
        QVERIFY(!e2e::ordersShown(journey));
        journey.screenshot("e2e_session_signed_out");
    }

    // The service ends the session: the next request is refused, the refresh with the stored
    // refresh token is refused too, and the app signs out.
    void aSessionThatCannotBeRenewedEndsOnTheSignInPage() {
        signInAgain();
        const std::optional<QString> refresh = journey.storedSecret("refresh_token");
        QVERIFY(refresh);
        journey.service().markLog();
        journey.service().expireSession();
        QVERIFY(journey.click("statusChip_preparing")); // loads that tab
        QVERIFY(journey.waitVisible("FormAuth"));
        const QList<QJsonObject> refreshes = journey.service().requestsTo("/accounts/refresh-token/");
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(refreshes.first().value("body").toString().toUtf8()).object(),
                 (QJsonObject{{"refresh", *refresh}}));
        QTRY_VERIFY_WITH_TIMEOUT(signedOut(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(channelsClosed(journey.service().requests()).size(), 1, 10000);
        journey.screenshot("e2e_session_expired");
    }

    // A 409: the not-registered page; its button wipes the sign-in and shows the sign-in page.
    void anAccountThatIsNotRegisteredGetsTheNotRegisteredPage() {
        signInAgain();
        journey.service().failNext({.path = "/api/vendor/vendor-orders/", .status = 409});
        QVERIFY(journey.click("statusChip_delivered"));
        QVERIFY(journey.waitVisible("ScreenNotRegistered"));
        QVERIFY(journey.storedSecret("auth_token")); // the answer alone signs nobody out
        journey.screenshot("e2e_session_not_registered");
        QVERIFY(journey.click("notRegisteredButton"));
        QVERIFY(journey.waitVisible("FormAuth"));
        QTRY_VERIFY_WITH_TIMEOUT(signedOut(), 10000);
        QVERIFY(!journey.storedSecret("auth_id"));
    }
};

QTEST_MAIN(TestE2eSession)
#include "test_e2e_session.moc"
