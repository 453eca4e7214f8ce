// A fresh installation, signed out and with no language chosen: the language page, Dari, the
// sign-in of the stand-in's vendor by phone and one-time code, and the order list.
#include "journey.h"
#include "order_rows.h"

#include <kit/core/storage/preferences.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kNationalNumber = QStringLiteral("700000001"); // the stand-in's vendor, after +93
const QString kCode = QStringLiteral("123456");              // its one-time code

} // namespace

class TestE2eFirstStart : public QObject {
    Q_OBJECT
    e2e::Journey journey;

    QStringList cards() const {
        return e2e::ordersShown(journey) ? e2e::listedCustomers(journey) : QStringList();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({.language = QString(), .signedIn = false}, &error), qPrintable(error));
    }

    void theLanguagePageComesFirst() {
        QVERIFY(journey.waitVisible("ScreenLanguageSelection"));
        for (const char* code : {"fa", "ps", "en"})
            QVERIFY2(journey.visible(QStringLiteral("languageCard_") + code), code);
        auto* next = journey.visible<QAbstractButton>("languageContinue");
        QVERIFY(next);
        QVERIFY(!next->isEnabled()); // nothing chosen yet
        journey.screenshot("e2e_first_start_language");
    }

    void choosingDariStoresItAndShowsTheSignInPageRightToLeft() {
        QVERIFY(journey.click("languageCard_fa"));
        QTRY_VERIFY(journey.visible<QAbstractButton>("languageContinue")->isEnabled());
        QVERIFY(journey.click("languageContinue"));
        QVERIFY(journey.waitVisible("FormAuth"));
        QCOMPARE(kit::Preferences::shared().getString("language_code"), std::optional<QString>("fa"));
        QTRY_COMPARE(journey.window()->layoutDirection(), Qt::RightToLeft);
        // The Dari texts are shown: the title is written in Arabic script.
        const QString title = e2e::textOf(journey.visible("authTitle"));
        QVERIFY2(title.contains(QRegularExpression("[\\x{0600}-\\x{06FF}]")), qPrintable(title));
        QVERIFY(journey.service().requests().isEmpty()); // nothing asked of the service yet
        journey.screenshot("e2e_first_start_sign_in");
    }

    void theVendorSignsInWithPhoneAndCode() {
        journey.service().markLog();
        QVERIFY(journey.type("authPhoneField", kNationalNumber));
        QVERIFY(journey.click("authContinue"));
        QVERIFY(journey.waitVisible("otpBoxes"));
        journey.screenshot("e2e_first_start_code");
        QVERIFY(journey.type("otpBoxes", kCode));
        QTRY_VERIFY_WITH_TIMEOUT(!cards().isEmpty(), 15000);

        // The phone step, then the code: the first two requests, in this order.
        const QList<QJsonObject> log = journey.service().requests();
        QVERIFY(log.size() >= 2);
        QCOMPARE(log[0].value("method").toString(), QString("PATCH"));
        QCOMPARE(log[0].value("path").toString(), QString("/api/account/login/"));
        QCOMPARE(testsupport::loggedForm(log[0]).value("phone_number"), QString("+93700000001"));
        QCOMPARE(testsupport::loggedForm(log[0]).value("role"), QString("1"));
        QCOMPARE(log[1].value("method").toString(), QString("POST"));
        QCOMPARE(log[1].value("path").toString(), QString("/api/account/login/"));
        const QJsonObject verify = testsupport::loggedBody(log[1]);
        QCOMPARE(verify.value("phone_number").toString(), QString("+93700000001"));
        QCOMPARE(verify.value("type").toString(), QString("existing_user"));
        QCOMPARE(verify.value("otp").toInteger(), kCode.toLongLong());
        // Neither sign-in step carries a token.
        QVERIFY(!log[0].value("headers").toObject().contains("authorization"));
        QVERIFY(!log[1].value("headers").toObject().contains("authorization"));
    }

    void theOrderListShowsTheStandInsOrders() {
        QCOMPARE(cards().first(), QString("Ahmad Karimi"));
        const QList<QJsonObject> lists = journey.service().requestsTo("/api/vendor/vendor-orders/");
        QVERIFY(!lists.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
        QCOMPARE(journey.messages("SUBSCRIBE_VENDOR").first()["data"].toObject()["vendorId"].toInteger(), 3);
        journey.screenshot("e2e_first_start_orders");
    }

    // The tokens the stand-in gave are in the keyring: the access token is the one the app now
    // sends, the refresh token is the stand-in's, and the account id is the vendor's.
    void theTokensAreInTheKeyring() {
        const QJsonObject headers =
            journey.service().requestsTo("/api/vendor/vendor-orders/").last()["headers"].toObject();
        const QString bearer = headers.value("authorization").toString();
        QVERIFY2(bearer.startsWith("Bearer acc-"), qPrintable(bearer));
        QCOMPARE(journey.storedSecret("auth_token"), std::optional<QString>(bearer.mid(7)));
        const std::optional<QString> refresh = journey.storedSecret("refresh_token");
        QVERIFY(refresh);
        QVERIFY2(QRegularExpression("^ref-[0-9a-f]{48}$").match(*refresh).hasMatch(), qPrintable(*refresh));
        QCOMPARE(journey.storedSecret("auth_id"), std::optional<QString>("3"));
    }
};

QTEST_MAIN(TestE2eFirstStart)
#include "test_e2e_first_start.moc"
