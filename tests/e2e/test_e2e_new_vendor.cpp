// A phone the stand-in does not know: the sign-in, the name, the place found from the machine's
// position, the code, the restaurant registration with its files, and the home page.
#include "journey.h"
#include "order_rows.h"

#include "support/widget_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The number is typed without its country code. The login request is expected to carry it as
// kPhone, with +93 in front.
const QString kNationalNumber = QStringLiteral("700000150");
const QString kPhone = QStringLiteral("+93700000150");
// It is typed into the code boxes and expected back in the verify request as the number 123456,
// not as a string.
const QString kCode = QStringLiteral("123456");
// Kabul, where the stand-in's geocoding knows a place.
constexpr e2e::Position kHere{34.5553, 69.2075};

// The one logged request with this method and path.
QJsonObject onlyRequest(const QList<QJsonObject>& log, const QString& method, const QString& path) {
    // Returns an empty object when none or more than one logged request matches. Comparisons
    // against it then fail instead of taking one of several duplicates.
    QList<QJsonObject> found;
    for (const QJsonObject& line : log)
        if (line["method"].toString() == method && line["path"].toString() == path)
            found << line;
    return found.size() == 1 ? found.first() : QJsonObject();
}

} // namespace

// The slots run in order and each continues from the screen the previous one left open: sign-in,
// name, place, code, registration, welcome, home.
class TestE2eNewVendor : public QObject {
    Q_OBJECT
    e2e::Journey journey;
    // The registration's licence, cover and logo files are written here.
    QTemporaryDir files;

    // Waits until the registration shows a control of one step page and none of the others.
    bool onStep(const char* shown, std::initializer_list<const char*> hidden) const {
        // Polls for up to 15 s. It succeeds only when the shown control is visible and none of the
        // hidden ones are, so a page that is still leaving does not count as the new step.
        return QTest::qWaitFor(
            [&] {
                if (!journey.visible(QLatin1String(shown)))
                    return false;
                for (const char* other : hidden)
                    if (journey.visible(QLatin1String(other)))
                        return false;
                return true;
            },
            15000);
    }

private slots:
    // Starts signed out, in English and at kHere. The language comes back as pf_lang and the
    // position as latitude and longitude in the signup.
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({.language = "en", .signedIn = false, .position = kHere}, &error),
                 qPrintable(error));
    }

    void anUnknownPhoneAsksForTheName() {
        QVERIFY(journey.waitVisible("FormAuth"));
        // Marks the log before the phone is sent, so exactly one PATCH to the login path is
        // expected.
        journey.service().markLog();
        QVERIFY(journey.type("authPhoneField", kNationalNumber));
        QVERIFY(journey.click("authContinue"));
        QVERIFY(journey.waitVisible("completeProfileName"));
        QVERIFY(!journey.visible("otpBoxes")); // no code before the name and place
        const QJsonObject phoneStep =
            onlyRequest(journey.service().requests(), "PATCH", "/api/account/login/");
        // The first step sends only the full phone number and the role "1", as form fields.
        QCOMPARE(testsupport::loggedForm(phoneStep),
                 (QMap<QString, QString>{{"phone_number", kPhone}, {"role", "1"}}));
        QVERIFY(journey.type("completeProfileName", "Mariam Sadat"));
        journey.screenshot("e2e_new_vendor_name");
        QVERIFY(journey.click("completeProfileContinue"));
    }

    // The machine's position, turned into a place by the stand-in's geocoding.
    void thePlaceIsFoundAndSaved() {
        QVERIFY(journey.waitVisible("saveLocationButton"));
        const QString address = e2e::textOf(journey.visible("locationText"));
        QVERIFY2(address.contains("Kabul"), qPrintable(address));
        const QList<QJsonObject> geocoding =
            journey.service().requestsTo("/geocoding/v5/mapbox.places/69.2075,34.5553.json");
        QVERIFY(!geocoding.isEmpty());
        journey.screenshot("e2e_new_vendor_location");
        QVERIFY(journey.click("saveLocationButton"));
        QVERIFY(journey.waitVisible("otpBoxes"));

        const QJsonObject signup =
            testsupport::loggedBody(onlyRequest(journey.service().requests(), "POST", "/api/account/login/"));
        QCOMPARE(signup["type"].toString(), QString("new_user"));
        QCOMPARE(signup["phone_number"].toString(), kPhone);
        // Here the role is a JSON integer, while the earlier PATCH sent it as the form text "1".
        QCOMPARE(signup["role"].toInteger(), 1);
        const QJsonObject details = signup["user_data"].toObject();
        QCOMPARE(details["name"].toString(), QString("Mariam Sadat"));
        QCOMPARE(details["pf_lang"].toString(), QString("en"));
        // The comparison is exact, so the coordinates must reach the request unchanged.
        QCOMPARE(details["latitude"].toDouble(), kHere.latitude);
        QCOMPARE(details["longitude"].toDouble(), kHere.longitude);
        QCOMPARE(details["city"].toString(), QString("Kabul"));
        QVERIFY2(details["address"].toString().contains("Kabul"), qPrintable(details["address"].toString()));
    }

    // The code makes the account; it owns no restaurant yet, so the registration follows.
    void theCodeSignsInAndLeadsToTheRegistration() {
        // Marks the log, so the checks that follow see only the requests the code triggers.
        journey.service().markLog();
        QVERIFY(journey.type("otpBoxes", kCode));
        QVERIFY(journey.waitVisible("ScreenRegisterRestaurant"));
        const QList<QJsonObject> log = journey.service().requests();
        QCOMPARE(testsupport::loggedBody(onlyRequest(log, "POST", "/api/account/verify-otp-signup/")),
                 (QJsonObject{{"phone_number", kPhone}, {"otp", kCode.toLongLong()}}));
        // Once signed in, the app asks for the vendor's orders even though it shows the
        // registration.
        QVERIFY(!journey.service().requestsTo("/api/vendor/vendor-orders/").isEmpty());
        // Signing in must leave an auth_token in stored secrets.
        QVERIFY(journey.storedSecret("auth_token"));
        journey.screenshot("e2e_new_vendor_registration");
    }

    void theRestaurantIsRegistered() {
        const testsupport::RegistrationFiles picked = testsupport::writeRegistrationFiles(files);
        // All three files must have been written before they are picked.
        QVERIFY(!picked.cover.isEmpty() && !picked.logo.isEmpty() && !picked.licence.isEmpty());

        QVERIFY(journey.type("restaurantNameField", "Bagh-e Bala Kabob"));
        QVERIFY(journey.pickFile("licencePicker", picked.licence));
        QTRY_COMPARE(e2e::textOf(journey.visible("pickerFileName")), QString("licence.pdf"));
        QVERIFY(journey.click("registerNext"));
        // The location step must replace the name page entirely.
        QVERIFY(onStep("stepLocationTitle", {"restaurantNameField"}));
        QTRY_VERIFY(journey.visible<QAbstractButton>("registerNext")->isEnabled()); // the place is known
        journey.screenshot("e2e_new_vendor_registration_location");
        QVERIFY(journey.click("registerNext"));
        QVERIFY(onStep("coverPicker", {"stepLocationTitle"}));
        QVERIFY(journey.pickFile("coverPicker", picked.cover));
        QVERIFY(journey.pickFile("logoPicker", picked.logo));
        auto* type = journey.visible<QComboBox>("vendorTypeBox");
        QVERIFY(type);
        type->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(type, Qt::Key_Down); // restaurant
        QTest::keyClick(type, Qt::Key_Down); // coffee shop
        // The box's index 1 is sent as vendor_type "2", one above the index.
        QCOMPARE(type->currentIndex(), 1);
        QVERIFY(journey.type("minOrderField", "150"));
        QVERIFY(journey.type("feeKmField", "20"));
        journey.screenshot("e2e_new_vendor_registration_details");

        // Marks the log, so exactly one convert-to-vendor POST is expected from the submit.
        journey.service().markLog();
        QVERIFY(journey.click("registerSubmit"));
        QVERIFY(journey.waitVisible("welcomeOk"));
        journey.screenshot("e2e_new_vendor_welcome");

        const QMap<QString, QString> form = testsupport::loggedForm(
            onlyRequest(journey.service().requests(), "POST", "/api/vendor/convert-to-vendor/"));
        QCOMPARE(form.value("vendor_name"), QString("Bagh-e Bala Kabob"));
        QCOMPARE(form.value("vendor_type"), QString("2"));
        QCOMPARE(form.value("min_order_price"), QString("150"));
        QCOMPARE(form.value("delivery_fee_km"), QString("20"));
        QCOMPARE(form.value("mfdd"), QString()); // left empty
        // The coordinates travel as form text with four decimals, as in kHere.
        QCOMPARE(form.value("latitude"), QString("34.5553"));
        QCOMPARE(form.value("longitude"), QString("69.2075"));
        QCOMPARE(form.value("city"), QString("Kabul"));
        // The licence is logged as its file name followed by the byte size written for it.
        QCOMPARE(form.value("vendor_license"), QString("file licence.pdf %1").arg(picked.licenceSize));
        QVERIFY2(form.value("logo").startsWith("file logo"), qPrintable(form.value("logo")));
        QVERIFY2(form.value("image").startsWith("file cover"), qPrintable(form.value("image")));
    }

    // The welcome leads home, where the order list now answers (the stand-in keeps one restaurant,
    // whose orders the new owner sees).
    void theWelcomeLeadsHome() {
        // Marks the log, so the order request checked below belongs to the home page.
        journey.service().markLog();
        QVERIFY(journey.click("welcomeOk"));
        QVERIFY(journey.waitVisible("screenHome"));
        QVERIFY(journey.waitGone("welcomeOk"));
        // The home page's order list must answer before the registration is checked as gone.
        QVERIFY(e2e::waitOrders(journey));
        QVERIFY(!journey.visible("ScreenRegisterRestaurant"));
        QVERIFY(!journey.service().requestsTo("/api/vendor/vendor-orders/").isEmpty());
        journey.screenshot("e2e_new_vendor_home");
    }
};

QTEST_MAIN(TestE2eNewVendor)
#include "test_e2e_new_vendor.moc"
