/*
 * Drives one new vendor account from sign-in to sign-out through the auth, user and vendor state
 * holders, wired to real repositories, an HTTP session and a socket service that talk to a service
 * process the test starts. The session, repositories and auth holder share one in-memory secure
 * store, so the token written during sign-up can be read back for the socket address. Each step
 * awaits a holder's coroutine and then checks its published state. At the end the service's
 * request log since the mark is compared as an ordered list, so any added, dropped or reordered
 * HTTP call fails the test.
 */
#include "app/services/manual_timer.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_service_process.h"

#include <infrastructure/repositories/repo_auth_imp.h>
#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/secure_storage_service.h>
#include <infrastructure/services/socket_service.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/auth/user_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;

namespace {

// One phone number for the whole sign-up; the test expects the service to report a new user for
// it, so it must not match an account the service already holds.
const QString kPhone = QStringLiteral("+93700000150");

// The city also goes into the address, so two places with different cities differ in both fields.
PlaceInfo place(const QString& city, double lat, double lng) {
    return PlaceInfo{"Afghanistan", "Kabul", city, lat, lng, "Karte Se, " + city};
}

} // namespace

// A new vendor signs in, completes the profile, registers a restaurant, edits it, moves it and
// signs out, through the state holders against the stand-in service.
class TestSignInJourney : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    // Lives as long as the test object, so the logo path handed to setLogo still exists when
    // createVendor runs.
    QTemporaryDir files;

    // The paths the service received since the log was marked, as "METHOD path".
    QStringList received() const {
        QStringList out;
        // Socket traffic is logged with method WS and is skipped, so only HTTP calls are compared,
        // in the order they were logged.
        for (const auto& line : service.requests()) {
            if (line["method"].toString() != "WS")
                out << line["method"].toString() + " " + line["path"].toString();
        }
        return out;
    }

private slots:
    void initTestCase() {
        QString error;
        // The service must be up before any session is built on its baseUrl; a start failure shows
        // its error text.
        QVERIFY2(service.start(&error), qPrintable(error));
        // Fixes the translations to US English so the holders' texts do not depend on the
        // machine's locale.
        testsupport::useBundleTranslations(testsupport::kEnUs);
    }

    void newVendorFromSignInToSignOut() {
        auto& store = SecureStorageService::instance();
        // The store is a process-wide singleton; an in-memory store starts empty, which the first
        // sign-in check relies on, and keeps the test off the real keychain.
        store.setStore(std::make_unique<kit::MemorySecureStore>());
        RestSession session(kit::http::ClientOptions{service.baseUrl(), std::chrono::seconds(5)}, store);
        session.installInterceptors();
        RepoAuthImp authRepo(session.client(), LoggerService::instance(), store);
        RepoVendorImpl vendorRepo(session.client(), LoggerService::instance());
        auto timer = std::make_unique<ManualTimer>();
        // The socket takes ownership of the timer, so a raw pointer is kept first to check after
        // sign-out that reconnecting stopped.
        ManualTimer* reconnects = timer.get();
        SocketService socket(std::move(timer));
        AuthCubit auth(authRepo, &socket);
        UserCubit user(authRepo);
        VendorCubit vendor(vendorRepo);
        // Everything logged before this mark is left out of received(), so the expected list
        // starts with the first auth call.
        service.markLog();

        // No token stored: the check signs out.
        testsupport::await(auth.checkSignin());
        QTRY_COMPARE(auth.state().status, AuthStatus::succeeded);
        QVERIFY(!auth.state().isAuthenticated);

        // Phone, name, place, registration, then the code.
        testsupport::await(auth.authenticate(kPhone));
        // A newUser answer is what leads to the profile steps below: name, place, then
        // registration.
        QCOMPARE(auth.state().params.type, std::optional(AuthType::newUser));
        auth.setFullName(QString("Mariam Sadat"));
        auth.setLocation(place("kabul", 34.51, 69.14));
        // completeProfile runs twice: without a code it registers and leaves the holder waiting on
        // the OTP; with the code set and true as second argument it verifies and authenticates.
        testsupport::await(auth.completeProfile("fa"));
        QVERIFY2(auth.state().status == AuthStatus::succeeded, qPrintable(auth.state().error));
        QVERIFY(auth.state().pendingOnOtp && !auth.state().isAuthenticated);
        auth.setOtp("123456");
        testsupport::await(auth.completeProfile("fa", true));
        QVERIFY2(auth.state().isAuthenticated, qPrintable(auth.state().error));
        const auto token = testsupport::await(store.read(SecureStorageService::kAuthToken));
        QVERIFY(token && !token->isEmpty());
        QTRY_COMPARE(auth.state().status, AuthStatus::succeeded); // the check it started is done
        QVERIFY(auth.state().isAuthenticated);
        // The socket address carries the token just stored, so connecting fails if sign-up stored
        // none the service accepts.
        QVERIFY(testsupport::await(socket.connect(service.realtimeUrl(*token))));

        testsupport::await(user.fetchUser());
        QVERIFY2(user.state().currentUser, qPrintable(user.state().error));
        QCOMPARE(user.state().currentUser->fullName, "Mariam Sadat");

        // The restaurant, field by field, with a logo.
        QImage logo(64, 64, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // A real PNG is written so the upload has an actual file at the path given.
        QVERIFY(logo.save(files.filePath("logo.png")));
        vendor.setName("Bagh-e Bala Kabob");
        vendor.setVendorType(VendorType::restaurant);
        vendor.setLocation(place("kabul", 34.51, 69.14));
        vendor.setLogo(kit::PickedFile{"logo.png", files.filePath("logo.png"), std::nullopt, 0});
        vendor.setMinOrderPrice(150);
        testsupport::await(vendor.createVendor());
        QVERIFY2(vendor.state().status == VendorStatusRequest::loaded,
                 qPrintable(vendor.state().errorMessage));
        // A loaded status after create does not show what the service kept, so the profile is
        // fetched back and compared field by field.
        testsupport::await(vendor.fetchVendor());
        QCOMPARE(vendor.state().vendor.name, "Bagh-e Bala Kabob");
        QCOMPARE(vendor.state().vendor.minOrderPrice, std::optional<qint64>(150));
        QVERIFY(vendor.state().vendor.logo.endsWith("logo.png"));

        // Edited, then moved.
        vendor.setDeliveryFeeKm(30);
        testsupport::await(vendor.updateVendor());
        QVERIFY2(vendor.state().status == VendorStatusRequest::updated,
                 qPrintable(vendor.state().errorMessage));
        // The location has its own update, which is why two PATCH calls to the same details path
        // appear in the expected log.
        testsupport::await(vendor.updateLocation(place("herat", 34.35, 62.2)));
        QCOMPARE(vendor.state().status, VendorStatusRequest::updatedLocation);
        QCOMPARE(vendor.state().vendor.city, "kabul"); // until the next load
        testsupport::await(vendor.fetchVendor());
        QCOMPARE(vendor.state().vendor.deliveryFeeKm, std::optional<qint64>(30));
        QCOMPARE(vendor.state().vendor.city, "herat");
        QCOMPARE(vendor.state().vendor.latitude, 34.35);

        // Signed out: the tokens go, the device id stays, the channel closes, the holders reset.
        testsupport::await(store.write(SecureStorageService::kDeviceId, "d-1"));
        // The holders are handed over through a callback, so sign-out resets these exact
        // instances.
        testsupport::await(auth.signOutAndClearAll([&] { return SignedInHolders{user, vendor}; }));
        QVERIFY(!auth.state().isAuthenticated);
        QVERIFY(!socket.isConnectedTo(service.realtimeUrl(*token)));
        QVERIFY(!reconnects->isActive());
        QVERIFY(!testsupport::await(store.read(SecureStorageService::kAuthToken)));
        QCOMPARE(testsupport::await(store.read(SecureStorageService::kDeviceId)),
                 std::optional<QString>("d-1"));
        QVERIFY(!user.state().currentUser);
        QVERIFY(vendor.state() == VendorState{});

        // The token-less check at the start, the socket connect and sign-out add no HTTP calls,
        // since the list holds only these nine.
        QCOMPARE(received(), (QStringList{
                                 "PATCH /api/account/login/",
                                 "POST /api/account/login/",
                                 "POST /api/account/verify-otp-signup/",
                                 "GET /api/account/user-detail/3/",
                                 "POST /api/vendor/convert-to-vendor/",
                                 "GET /api/vendor/vendor-details/",
                                 "PATCH /api/vendor/vendor-details/",
                                 "PATCH /api/vendor/vendor-details/",
                                 "GET /api/vendor/vendor-details/",
                             }));
    }
};

QTEST_GUILESS_MAIN(TestSignInJourney)
#include "test_sign_in_journey.moc"
