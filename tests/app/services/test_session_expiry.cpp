/*
 * Drives the REST client's session-expiry handling against a separately started fake service, from
 * a failed request through to the screen the router shows. initTestCase starts the service, points
 * API_BASE_URL at it, installs the hooks and replaces the context sign-out with a recorder. Each
 * test then resets the service, swaps in an in-memory secure store and fresh preferences, and
 * builds a new signed-out RouteManager. Tests steer the service with control commands
 * ("issue-tokens", "expire-token", "fail" with a status, path and optional count) and check the
 * stored tokens, the recorded sign-outs and the router's location.
 */
#include "support/await.h"
#include "support/fake_repo_auth.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_order.h"
#include "support/fake_service_process.h"
#include "support/test_env.h"

#include <infrastructure/services/dio_config.h>
#include <infrastructure/services/secure_storage_service.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/router/navigator_key.h>
#include <presentation/router/route_manager.h>
#include <presentation/router/session_expiry.h>

#include <kit/core/http/http_error.h>
#include <kit/core/storage/secure_store.h>
#include <kit/core/support/dotenv.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace orvane;

namespace {

// The request every test makes; kRefreshPath is the one a "fail" command targets so that the token
// refresh is refused.
const QString kVendorPath = QStringLiteral("/api/vendor/vendor-details/");
const QString kRefreshPath = QStringLiteral("/accounts/refresh-token/");

} // namespace

// The REST client's session-expiry hooks against the stand-in service: the whole road from an
// answer to the screen the router shows.
class TestSessionExpiry : public QObject {
    Q_OBJECT

    testsupport::FakeServiceProcess service;
    QTemporaryDir prefsDir;
    // One entry for each sign-out call, naming whether its context was the root navigator's
    // current context.
    QStringList signOuts;
    std::unique_ptr<RouteManager> routes;
    // Provides the order holder the main frame reads, as the app's root does.
    testsupport::FakeRepoOrder orderRepo;
    // Owns the providers and the RouterView; cleanup resets it before routes, so the view goes
    // before the router it was built on.
    std::unique_ptr<QWidget> host;
    testsupport::FakeRepoEmployee carrierRepo;
    testsupport::FakeRepoAuth authRepo; // the sign-in page reads its holder

    // Stores a freshly issued access and refresh pair under the service's keys, as a sign-in
    // would.
    void signIn() {
        const QJsonObject pair = service.control(QStringLiteral("issue-tokens"));
        auto& store = SecureStorageService::instance();
        testsupport::await(store.write(SecureStorageService::kAuthToken, pair["access"].toString()));
        testsupport::await(store.write(SecureStorageService::kRefreshToken, pair["refresh"].toString()));
    }
    std::optional<QString> stored(const QString& key) {
        return testsupport::await(SecureStorageService::instance().read(key));
    }
    // The status the request failed with; 0 when it did not fail.
    int getVendor() {
        // Only HttpError is turned into a status; any other exception leaves the test.
        try {
            testsupport::await(DioConfig::getInstance().get(kVendorPath));
            return 0;
        } catch (const kit::http::HttpError& error) {
            return error.status();
        }
    }
    // Each call replaces any earlier host, and with it its providers and view.
    void mountAt(const QString& location) {
        host = std::make_unique<QWidget>();
        kit::provide<AuthCubit>(host.get(),
                                [this](QWidget*) { return std::make_unique<AuthCubit>(authRepo); });
        kit::provide<OrderCubit>(host.get(), [this](QWidget*) {
            return std::make_unique<OrderCubit>(orderRepo, std::make_unique<testsupport::FakeOrderChannel>());
        });
        // The carriers page reads its holder.
        kit::provide<EmployeeCubit>(
            host.get(), [this](QWidget*) { return std::make_unique<EmployeeCubit>(carrierRepo); });
        // The view is a Qt child of host, which owns and deletes it.
        new kit::RouterView(routes->router(), &navigatorKey(), host.get());
        routes->router().go(location);
    }

private slots:
    // The environment is loaded before the first getInstance call, and the client exists before
    // the hooks are installed.
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        kit::DotEnv::loadFromText(QStringLiteral("API_BASE_URL=") + service.baseUrl());
        DioConfig::getInstance();
        installSessionExpiryHooks();
        setContextSignOut([this](QWidget* context) {
            signOuts << (context == navigatorKey().currentContext() ? QStringLiteral("root navigator")
                                                                    : QStringLiteral("elsewhere"));
        });
    }
    void init() {
        service.control(QStringLiteral("reset"));
        // An in-memory store keeps tokens off the real keyring and starts each test with none
        // stored.
        SecureStorageService::instance().setStore(std::make_unique<kit::MemorySecureStore>());
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        PrefsService::instance().setString(PrefsService::kLanguageCode, "en");
        signOuts.clear();
        // Signed out as the sign-out leaves it, so that "/auth" stays.
        routes = std::make_unique<RouteManager>(false);
    }
    void cleanup() {
        host.reset();
        routes.reset();
    }

    void refusedRefreshSignsOutAndGoesToAuth_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("from an open page") << "/carriers";
        QTest::newRow("already on the sign-in page") << "/auth";
    }
    void refusedRefreshSignsOutAndGoesToAuth() {
        QFETCH(QString, from);
        mountAt(from);
        signIn();
        // The access token goes stale, so the vendor request needs a refresh, and the refresh path
        // then answers 401.
        service.control(QStringLiteral("expire-token"));
        service.control(QStringLiteral("fail"), {{"status", 401}, {"path", kRefreshPath}});
        // The spy is made after mountAt, so the mount's own navigation is not counted.
        QSignalSpy moved(&routes->router(), &kit::Router::locationChanged);
        QCOMPARE(getVendor(), 401);
        QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
        QCOMPARE(stored(SecureStorageService::kRefreshToken), std::nullopt);
        QCOMPARE(signOuts, QStringList{"root navigator"});
        QCOMPARE(moved.size(), 0); // the navigation waits for the next frame
        QTRY_COMPARE(moved.size(), 1);
        QCOMPARE(routes->router().location(), QStringLiteral("/auth"));
        QCOMPARE(routes->router().stack().size(), size_t(1)); // a go, not a push
    }

    // "count" 2 fails only the first two vendor requests: both give 409, and the third, at the
    // end, succeeds with the tokens still in place.
    void everyConflictGoesToNotRegistered() {
        mountAt("/carriers");
        signIn();
        service.control(QStringLiteral("fail"), {{"status", 409}, {"count", 2}, {"path", kVendorPath}});
        QSignalSpy moved(&routes->router(), &kit::Router::locationChanged);
        QCOMPARE(getVendor(), 409);
        // The redirect is queued, so the location changes only once events run.
        QCOMPARE(routes->router().location(), QStringLiteral("/carriers")); // the request failed at once
        QTRY_COMPARE(moved.size(), 1);
        QCOMPARE(routes->router().location(), QStringLiteral("/not-registered"));
        QCOMPARE(getVendor(), 409); // and once more, from there
        QTRY_COMPARE(moved.size(), 2);
        QCOMPARE(routes->router().location(), QStringLiteral("/not-registered"));
        QVERIFY(signOuts.isEmpty());
        QVERIFY(stored(SecureStorageService::kAuthToken)); // nothing deleted
        QCOMPARE(getVendor(), 0);
    }

    // The root view shows its loading page, not the router: the sign-out waits for the next frame
    // and then finds nothing to sign out from, and no navigation happens.
    void noRouterViewUp() {
        // No mountAt here, so no RouterView is up while the refusal is handled.
        signIn();
        service.control(QStringLiteral("expire-token"));
        service.control(QStringLiteral("fail"), {{"status", 401}, {"path", kRefreshPath}});
        QSignalSpy moved(&routes->router(), &kit::Router::locationChanged);
        QCOMPARE(getVendor(), 401);
        QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
        QVERIFY(signOuts.isEmpty());
        QCoreApplication::processEvents(); // the navigation's turn: nothing to navigate
        mountAt("/carriers");
        // Drops the mount's own navigation, so the next turn shows that no delayed move to "/auth"
        // was still pending.
        moved.clear();
        QCoreApplication::processEvents();
        QCOMPARE(moved.size(), 0);
        QCOMPARE(routes->router().location(), QStringLiteral("/carriers"));
        QVERIFY(signOuts.isEmpty());
    }
};

QTEST_MAIN(TestSessionExpiry)
#include "test_session_expiry.moc"
