// A sign-out holds beyond the run that made it: in a second copy of the app over the same keyring,
// and across a quit while its deletes are still with the keyring. Each copy is its own stack (its
// secure store service over its own keychain connection, its REST session, its sign-in holder), as
// a second process has; the copies share the real keyring, the preferences file and the stand-in.
#include "support/await.h"
#include "support/fake_repo_auth.h"
#include "support/fake_service_process.h"
#include "support/gate.h"
#include "support/keyring_entries.h"
#include "support/test_env.h"

#include <infrastructure/services/prefs_service.h>
#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/secure_storage_service.h>
#include <infrastructure/services/socket_service.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>

#include <kit/core/http/http_error.h>
#include <kit/core/storage/preferences.h>
#include <kit/core/support/detach.h>

#include <QtTest>

#include <memory>

using namespace orvane;
using namespace std::chrono_literals;
using Stage = kit::KeychainSecureStore::JobStage;

namespace {

const QString kVendorPath = QStringLiteral("/api/vendor/vendor-details/");
const QString kRefreshPath = QStringLiteral("/accounts/refresh-token/");
// The keychain entries of this suite, apart from every other suite's.
const QString kKeyring = QStringLiteral("orvane_business_tests_sign_out_holds");

std::optional<QString> inKeyring(const QString& key) {
    kit::KeychainSecureStore keychain(kKeyring);
    return testsupport::await(keychain.read(key));
}

void clearKeyring() {
    testsupport::clearKeyring(kKeyring);
}

// The first keychain job of an operation, held at its start until the gate opens.
struct FirstJobHold {
    QString operation;
    bool reached = false;
    testsupport::Gate gate;
};

QCoro::Task<> holdFirst(std::shared_ptr<FirstJobHold> hold, Stage stage, QString operation) {
    if (stage != Stage::starting || operation != hold->operation || hold->reached)
        co_return;
    hold->reached = true;
    co_await hold->gate.wait();
}

QCoro::Task<> startSignOut(QPointer<AuthCubit> auth) {
    if (auth)
        kit::detach(auth->signOut()); // as the app's forced sign-out starts it from the root view
    co_return;
}

// One running copy of the app, as far as its session goes.
struct Copy {
    std::unique_ptr<SecureStorageService> store;
    std::unique_ptr<RestSession> session;
    SocketService socket;
    testsupport::FakeRepoAuth repo;
    std::unique_ptr<AuthCubit> auth;

    Copy(const QString& baseUrl, std::unique_ptr<kit::SecureStore> keychain)
        : store(std::make_unique<SecureStorageService>(std::move(keychain))) {
        session = std::make_unique<RestSession>(kit::http::ClientOptions{baseUrl, 10s}, *store);
        session->installInterceptors();
        auth = std::make_unique<AuthCubit>(repo, &socket, store.get());
        session->setSignOutHook([auth = QPointer<AuthCubit>(auth.get())] { return startSignOut(auth); });
    }
    explicit Copy(const QString& baseUrl)
        : Copy(baseUrl, std::make_unique<kit::KeychainSecureStore>(kKeyring)) {}

    // The status of a request for the vendor's details; 0 when it succeeded.
    int request() {
        try {
            testsupport::await(session->client().get(kVendorPath), 15000);
            return 0;
        } catch (const kit::http::HttpError& error) {
            return error.status() > 0 ? error.status() : -1;
        }
    }
};

QCoro::Task<> askForDetails(Copy& copy, bool& done) {
    try {
        co_await copy.session->client().get(kVendorPath);
    } catch (const kit::http::HttpError&) {
    }
    done = true;
}

} // namespace

class TestSignOutHolds : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    QTemporaryDir prefsDir;

    // A token pair issued by the service, stored as a sign-in of this copy leaves it.
    void signIn(Copy& copy) {
        const QJsonObject pair = service.control(QStringLiteral("issue-tokens"));
        SecureStorageService& store = *copy.store;
        testsupport::await(store.write(SecureStorageService::kAuthToken, pair["access"].toString()));
        testsupport::await(store.write(SecureStorageService::kRefreshToken, pair["refresh"].toString()));
        testsupport::await(store.write(SecureStorageService::kAuthId, QStringLiteral("7")));
    }

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
            !qEnvironmentVariableIsSet("ORVANE_REQUIRE_KEYRING"))
            QSKIP("no session bus: the keyring cannot be reached");
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
    }
    void init() {
        service.control(QStringLiteral("reset"));
        clearKeyring();
        kit::Preferences::shared().setString(SecureStorageService::kPendingDeletes, QString());
    }

    // Two copies signed in on one keyring, each renewed once; the vendor signs out in one; the
    // access token expires; the other copy's next request finds the session gone from the
    // keyring, signs out too and sends no refresh; a third start shows the sign-in page.
    void aSignOutInOneCopyEndsTheSessionInTheOther() {
        auto first = std::make_unique<Copy>(service.baseUrl());
        auto second = std::make_unique<Copy>(service.baseUrl());
        signIn(*first);
        testsupport::await(first->auth->checkSignin());
        testsupport::await(second->auth->checkSignin());
        QVERIFY(first->auth->state().isAuthenticated && second->auth->state().isAuthenticated);
        service.expireToken();
        QCOMPARE(first->request(), 0);
        service.expireToken();
        QCOMPARE(second->request(), 0);
        QCOMPARE(service.requestsTo(kRefreshPath).size(), 2);

        testsupport::await(first->auth->signOut());
        QCOMPARE(inKeyring(SecureStorageService::kRefreshToken), std::nullopt);
        service.expireToken();
        service.markLog();
        const int status = second->request();
        QTRY_VERIFY(!second->store->isCleaningUp());
        const bool secondSignedIn = second->auth->state().isAuthenticated;
        second.reset(); // both quit
        first.reset();

        Copy third(service.baseUrl());
        testsupport::await(third.auth->checkSignin());
        QVERIFY2(!third.auth->state().isAuthenticated, "the third start is signed in");
        QCOMPARE(inKeyring(SecureStorageService::kAuthToken), std::nullopt);
        QCOMPARE(inKeyring(SecureStorageService::kRefreshToken), std::nullopt);
        // The other copy signed out at its request, which failed, and sent no refresh.
        QCOMPARE(status, 401);
        QVERIFY(!secondSignedIn);
        QCOMPARE(service.requestsTo(kRefreshPath).size(), 0);
    }

    // Each road out of a session, held at its first delete as a stalled keyring holds it; then
    // the app quits and starts again over the same keyring and preferences: signed out, and the
    // ended session's tokens are gone before the start reads them.
    void aQuitDuringTheDeletesKeepsTheSessionEnded_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("sign-out") << "signOut";
        QTest::newRow("the settings' sign-out") << "settings";
        QTest::newRow("a refused renewal") << "refused";
    }
    void aQuitDuringTheDeletesKeepsTheSessionEnded() {
        QFETCH(QString, road);
        auto keychain = std::make_unique<kit::KeychainSecureStore>(kKeyring);
        auto hold = std::make_shared<FirstJobHold>();
        hold->operation = QStringLiteral("delete");
        keychain->setJobHook(
            [hold](Stage stage, QString operation, QString) { return holdFirst(hold, stage, operation); });
        auto running = std::make_unique<Copy>(service.baseUrl(), std::move(keychain));
        signIn(*running);
        testsupport::await(running->auth->checkSignin());
        QVERIFY(running->auth->state().isAuthenticated);

        std::optional<QCoro::Task<>> ending;
        bool requestDone = false;
        if (road == "signOut") {
            ending.emplace(running->auth->signOut());
        } else if (road == "settings") {
            ending.emplace(running->auth->signOutAndClearAll(
                []() -> SignedInHolders { throw std::runtime_error("no holders here"); }));
        } else {
            service.expireSession();
            ending.emplace(askForDetails(*running, requestDone));
        }
        QTRY_VERIFY_WITH_TIMEOUT(hold->reached, 10000);
        const bool signedInDuringTheDeletes = running->auth->state().isAuthenticated;
        QVERIFY(inKeyring(SecureStorageService::kAuthToken)); // still with the stalled keyring

        // The app quits here; a new start over the same keyring and preferences.
        Copy next(service.baseUrl());
        testsupport::await(next.auth->checkSignin());
        QVERIFY2(!next.auth->state().isAuthenticated, "the next start is signed in");
        QCOMPARE(inKeyring(SecureStorageService::kAuthToken), std::nullopt);
        QCOMPARE(inKeyring(SecureStorageService::kRefreshToken), std::nullopt);
        QCOMPARE(testsupport::await(next.store->read(SecureStorageService::kAuthToken)), std::nullopt);

        // The running copy showed the sign-in page as the sign-out began.
        QVERIFY(!signedInDuringTheDeletes);

        hold->gate.open();
        testsupport::await(std::move(*ending), 15000);
        QTRY_VERIFY(!running->store->isCleaningUp());
        QVERIFY(road != "refused" || requestDone);
    }
};

QTEST_GUILESS_MAIN(TestSignOutHolds)
#include "test_sign_out_holds.moc"
