#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_channels.h"
#include "support/fake_service_process.h"
#include "support/gate.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/services/dio_config.h>
#include <infrastructure/services/prefs_service.h>
#include <infrastructure/services/secure_storage_service.h>
#include <infrastructure/services/socket_service.h>
#include <presentation/app/app_provider.h>
#include <presentation/app/my_app.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/auth/user_cubit.h>
#include <presentation/controllers/cubit/food/food_cubit.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/router/navigator_key.h>
#include <presentation/router/session_expiry.h>
#include <presentation/screens/home/order_list_view.h>
#include <presentation/screens/home/screen_home.h>
#include <presentation/screens/loading/screen_loading.h>

#include <kit/core/engine/app_lifecycle.h>
#include <kit/core/http/plain_client.h>
#include <kit/core/support/audio_player.h>
#include <kit/core/support/connectivity.h>
#include <kit/core/support/dotenv.h>
#include <kit/core/support/geolocation.h>
#include <kit/core/support/permissions.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace orvane;

namespace {

// The store in memory, its reads held while the gate is closed, as a keyring answers later.
class HeldStore : public kit::MemorySecureStore {
public:
    testsupport::Gate* gate = nullptr;
    bool answerAsAsked = false; // a held read gives what was stored when it was asked, as a keyring does
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (gate && answerAsAsked) {
            testsupport::Gate* held = gate;
            const std::optional<QString> asked = co_await MemorySecureStore::read(key);
            co_await held->wait();
            co_return asked;
        }
        if (gate)
            co_await gate->wait();
        co_return co_await MemorySecureStore::read(key);
    }
    int deletes = 0;                       // deletes that reached the store, of one key or of all
    testsupport::Gate* removals = nullptr; // while closed, holds every delete, as a stalled keyring does
    QCoro::Task<> remove(QString key) override {
        ++deletes;
        if (removals)
            co_await removals->wait();
        co_await MemorySecureStore::remove(key);
    }
    QCoro::Task<> removeAll() override {
        ++deletes;
        if (removals)
            co_await removals->wait();
        co_await MemorySecureStore::removeAll();
    }
};

} // namespace

// The root view against the stand-in service: what it shows by key, and the realtime channel it
// opens, subscribes and closes as the sign-in, the network, the store and the lifecycle change.
class TestMyApp : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    QString socketUrl;
    QTemporaryDir prefsDir;
    std::unique_ptr<testsupport::FakeChannels> channels;
    kit::EventSink* network = nullptr;
    SocketService* socket = &SocketService::instance();
    kit::http::PlainClient plainClient;
    std::unique_ptr<QWidget> window;
    MyApp* app = nullptr;
    QString accessToken;
    HeldStore* store = nullptr;
    std::vector<std::unique_ptr<QWidget>> retired;
    bool channelRenews = false; // the root view gets the REST session's renewal, as the app's does
    std::function<QCoro::Task<>()> prepareChannel; // the app's own when empty

    // The vendor subscriptions the stand-in received since the last mark.
    QList<qint64> subscriptions() const {
        QList<qint64> vendors;
        for (const QJsonObject& line : service.requests()) {
            if (line.value("method").toString() != "WS")
                continue;
            const QJsonObject message =
                QJsonDocument::fromJson(line.value("body").toString().toUtf8()).object();
            if (message.value("type").toString() == "SUBSCRIBE_VENDOR")
                vendors << message.value("data").toObject().value("vendorId").toInteger();
        }
        return vendors;
    }
    // The list requests ("GET /api/vendor/vendor-orders/") and the counters requests the stand-in
    // received since the last mark.
    qsizetype listRequests() const {
        qsizetype n = 0;
        for (const QJsonObject& line : service.requestsTo("/api/vendor/vendor-orders/"))
            n += line.value("method").toString() == "GET";
        return n;
    }
    qsizetype counterRequests() const {
        return service.requestsTo("/api/vendor/vendor-orders/abstract/").size();
    }

    // Whether a console line starts with head.
    static bool printed(const QString& head) {
        for (const QString& line : testsupport::ConsoleCapture::lines())
            if (line.startsWith(head))
                return true;
        return false;
    }
    // How often the new-order sound was asked for.
    int beeps() const {
        int n = 0;
        for (qsizetype i = 0; i < channels->calls.size(); ++i)
            n += channels->calls[i] == kit::AudioPlayer::kChannel + " play" &&
                 channels->arguments[i].toMap().value("asset") ==
                     kit::AudioPlayer::kAssetPrefix + "sounds/beep.mp3";
        return n;
    }
    bool channelOpen() const {
        return socket->isConnectedTo(MyAppState::channelAddress(socketUrl, accessToken));
    }

    void storeTokens(const QString& authId) {
        const QJsonObject pair = service.control("issue-tokens");
        accessToken = pair.value("access").toString();
        QVERIFY(!accessToken.isEmpty());
        auto& secure = SecureStorageService::instance();
        testsupport::await(secure.write(SecureStorageService::kAuthToken, accessToken));
        testsupport::await(
            secure.write(SecureStorageService::kRefreshToken, pair.value("refresh").toString()));
        testsupport::await(secure.write(SecureStorageService::kAuthId, authId));
    }

    void startApp() {
        window = std::make_unique<QWidget>();
        MyAppState::Services services;
        services.messenger = &channels->messenger;
        if (channelRenews)
            services.renewToken = DioConfig::_renewRefusedToken;
        services.prepareChannel = prepareChannel;
        new AppProvider(
            [this, services](QWidget* parent) {
                app = new MyApp(parent, services);
                return app;
            },
            DioConfig::getInstance(), plainClient, {}, window.get());
        window->setLayout(new QVBoxLayout);
        window->layout()->addWidget(window->findChild<AppProvider*>());
        window->resize(900, 640);
        window->show();
    }

    AuthCubit& auth() const { return kit::lookup<AuthCubit>(app); }

    // Signed in with the stored tokens, the channel open to the stand-in.
    void startSignedIn(const QString& authId = QStringLiteral("3")) {
        storeTokens(authId);
        startApp();
        QTRY_VERIFY_WITH_TIMEOUT(channelOpen(), 10000);
    }

    // Signed in and subscribed, then the channel closed by a suspension; the next network check
    // answers kinds once *check opens.
    void closeWithAHeldNetworkCheck(const QStringList& kinds, std::shared_ptr<testsupport::Gate>* check) {
        startSignedIn();
        QTRY_COMPARE(subscriptions().size(), 1);
        kit::AppLifecycle::instance().notify(Qt::ApplicationSuspended);
        QVERIFY(!channelOpen());
        auto gate = std::make_shared<testsupport::Gate>();
        channels->messenger.setMethodHandler(
            kit::Connectivity::kChannel,
            [gate, kinds](const QString&, const QVariant&) -> QCoro::Task<QVariant> {
                co_await gate->wait();
                co_return QVariant(kinds);
            });
        *check = gate;
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        socketUrl = service.realtimeUrl(QString()).chopped(int(qstrlen("?token=")));
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        kit::DotEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\n").arg(service.baseUrl()));
        installSessionExpiryHooks(); // as start-up does, after the environment
        auto held = std::make_unique<HeldStore>();
        store = held.get();
        SecureStorageService::instance().setStore(std::move(held));
    }

    void cleanupTestCase() {
        // Never destroyed, like the app's lookup tree: a late answer finds its repository.
        for (auto& tree : retired)
            tree.release();
    }

    void init() {
        kit::AppLifecycle::instance().notify(Qt::ApplicationActive); // as a start finds the app
        service.control("reset");
        service.markLog();
        kit::DotEnv::loadFromText(
            QStringLiteral("API_BASE_URL=%1\nSOCKET_URL=%2\n").arg(service.baseUrl(), socketUrl));
        testsupport::useBundleTranslations(testsupport::kFaAf);
        PrefsService::instance().setString(PrefsService::kLanguageCode, QStringLiteral("fa"));
        testsupport::await(SecureStorageService::instance().deleteAll());
        channelRenews = false;
        prepareChannel = nullptr;
        channels = std::make_unique<testsupport::FakeChannels>();
        channels->answer(kit::Connectivity::kChannel, "check", QStringList{"wifi"});
        network = nullptr;
        channels->messenger.setStreamHandler(
            kit::Connectivity::kStatusChannel,
            kit::StreamHandler{[this](kit::EventSink* sink) { network = sink; },
                               [this] { network = nullptr; }});
    }

    void cleanup() {
        // A retired tree's order holder would still hear the realtime orders of the next tests.
        if (const auto* scope = kit::detail::ProviderScope::of(window->findChild<AppProvider*>());
            scope && scope->madeCount(typeid(OrderCubit)) > 0)
            kit::lookup<OrderCubit>(window->findChild<AppProvider*>()).close();
        delete app; // the root view closes the channel as it goes
        app = nullptr;
        // The repositories and holders live for the run, as in the app: requests of theirs may
        // still be answered while the next test runs.
        window->hide();
        retired.push_back(std::move(window));
        channels.reset();
    }

    void wiringMakesEachInstanceOnce() {
        PrefsService::instance().setString(PrefsService::kLanguageCode, QString()); // no home screen
        // Only the location holder asks to turn the location service on.
        channels->answer(kit::Geolocation::kChannel, "isLocationServiceEnabled", false);
        channels->fail(kit::Geolocation::kChannel, "requestLocationService");
        channels->fail(kit::Permissions::kChannel, "request");
        const QString serviceAsked = kit::Geolocation::kChannel + " requestLocationService";
        startApp();
        QWidget* provider = window->findChild<AppProvider*>();
        QVERIFY(provider);
        // The location holder asks as it is made: not before its first lookup, and once. The
        // root view's own permission requests (camera and notification last) are over by then.
        QTRY_COMPARE(channels->calls.count(kit::Permissions::kChannel + " request"), 2);
        QVERIFY(!channels->calls.contains(serviceAsked));
        MapCubit& map = kit::lookup<MapCubit>(app);
        QTRY_COMPARE(channels->calls.count(serviceAsked), 1);
        QCOMPARE(&kit::lookup<MapCubit>(provider), &map);
        // The order holder's repository is the one a view finds.
        RepoOrder& fromView = kit::lookup<RepoOrder>(app);
        OrderCubit& orders = kit::lookup<OrderCubit>(app);
        QCOMPARE(&kit::lookup<OrderCubit>(app), &orders);
        QCOMPARE(&kit::lookup<RepoOrder>(provider), &fromView);
    }

    // Two order repositories are provided, the second nearer the views: the order holder and every
    // view below, down to the order list, find that one, and the first is never made.
    void secondOrderRepositoryHidesTheFirst() {
        startSignedIn();
        QTRY_VERIFY(app->routerView() && app->routerView()->findChild<ScreenHome*>());
        QWidget* list = app->routerView()->findChild<ScreenHome*>();
        auto* provider = window->findChild<AppProvider*>();
        const kit::detail::ProviderScope* scope = kit::detail::ProviderScope::of(provider);
        QVERIFY(scope);
        // The list made the order holder, and the holder its repository.
        QCOMPARE(&kit::lookup<OrderCubit>(list), &kit::lookup<OrderCubit>(app));
        QCOMPARE(scope->madeCount(typeid(RepoOrder)), 1);
        RepoOrder& fromList = kit::lookup<RepoOrder>(list);
        QCOMPARE(&kit::lookup<RepoOrder>(app), &fromList);
        QCOMPARE(&kit::lookup<RepoOrder>(provider), &fromList);
        QCOMPARE(scope->madeCount(typeid(RepoOrder)), 1);
    }

    // A live order asks for the new-order sound; the orders a page lists, and a live order that is
    // listed already, ask for none.
    void liveOrderAsksForTheSound() {
        channels->answer(kit::AudioPlayer::kChannel, "play", {});
        startSignedIn();
        QTRY_VERIFY(app->routerView() && app->routerView()->findChild<ScreenHome*>());
        OrderCubit& orders = kit::lookup<OrderCubit>(app);
        QTRY_COMPARE(orders.state().status, OrderStatusRequest::loaded);
        QTRY_COMPARE(subscriptions().size(), 1);
        QVERIFY(!orders.state().orders.results.isEmpty());
        const qint64 listed = orders.state().orders.results.first().id;
        QCOMPARE(beeps(), 0);

        const QJsonObject pushed = service.control("realtime_demo_order");
        QCOMPARE(pushed.value("sent").toInt(), 1);
        QTRY_COMPARE(beeps(), 1);
        QCOMPARE(orders.state().orders.results.first().id, pushed.value("order_id").toInteger());
        // The listed one changes nothing; the next new one, sent after it, shows it was handled.
        QCOMPARE(service.control("realtime_new_order", {{"order_id", listed}}).value("sent").toInt(), 1);
        const QJsonObject next = service.control("realtime_demo_order");
        QTRY_COMPARE(orders.state().orders.results.first().id, next.value("order_id").toInteger());
        QCOMPARE(beeps(), 2);
        // A new page with both of them in it asks for nothing.
        testsupport::await(orders.fetchOrders());
        QCOMPARE(orders.state().status, OrderStatusRequest::loaded);
        QCOMPARE(beeps(), 2);
    }

    void loadingThenRouter_data() {
        QTest::addColumn<QString>("language"); // empty: none chosen yet
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("staleRefresh"); // an earlier run left a refresh token, no access token
        QTest::newRow("language chosen") << "fa"
                                         << "/auth" << false;
        QTest::newRow("no language yet") << ""
                                         << "/language-selection" << false;
        QTest::newRow("a stale refresh token") << "fa"
                                               << "/auth" << true;
    }
    void loadingThenRouter() {
        QFETCH(QString, language);
        QFETCH(QString, location);
        QFETCH(bool, staleRefresh);
        PrefsService::instance().setString(PrefsService::kLanguageCode, language);
        if (staleRefresh)
            testsupport::await(store->write(SecureStorageService::kRefreshToken, "stale"));
        testsupport::ConsoleCapture console;
        testsupport::Gate keyring;
        store->gate = &keyring;
        store->deletes = 0;
        startApp();
        QCOMPARE(app->key(), QString("loading_fa"));
        QTRY_VERIFY(app->appView() && app->appView()->findChild<ScreenLoading*>());
        QVERIFY(!app->routerView());
        QPointer<QWidget> loading = app->appView();
        // No stored token: the check signs out, and the router comes.
        QList<int> deletesAtPublication;
        QObject context;
        auth().listen(&context,
                      [&](const AuthState&, const AuthState&) { deletesAtPublication << store->deletes; });
        keyring.open();
        store->gate = nullptr;
        QTRY_COMPARE(app->key(), QString("fa_false"));
        QTRY_VERIFY(app->routerView());
        QVERIFY(!loading);
        // The signed-out state came before any delete reached the store.
        QCOMPARE(deletesAtPublication.value(0, -1), 0);
        // Checked once, at the holder's creation.
        QCOMPARE(console.lines().filter("AuthCubit: checkSignin - token: ").size(), 1);
        if (staleRefresh) {
            QTRY_VERIFY(store->deletes > 0);
            QCOMPARE(testsupport::await(store->read(SecureStorageService::kRefreshToken)), std::nullopt);
        } else {
            QCoreApplication::processEvents();
            QCOMPARE(store->deletes, 0); // an empty store is left alone
        }
        QCOMPARE(app->routerView()->router().location(), location);
        QCOMPARE(app->window()->windowTitle(), QString("Orvane | Food Delivery App"));
        QVERIFY(!channelOpen()); // no stored token: no channel
    }

    void signedInOpensAndSubscribesOnce() {
        startSignedIn();
        QCOMPARE(app->key(), QString("fa_true"));
        QTRY_VERIFY(app->routerView());
        QCOMPARE(app->routerView()->router().location(), QString("/"));
        // The insertion's run and the sign-in's run overlap: one opening, one subscription.
        QTRY_COMPARE(subscriptions(), QList<qint64>{3});
        const QJsonObject pushed = service.control("realtime_new_order", {{"order_id", 101}});
        QCOMPARE(pushed.value("sent").toInt(), 1);
        QCOMPARE(subscriptions(), QList<qint64>{3});
    }

    // A sign-in stores the access token first: its arrival opens the channel, whose subscription
    // finds no account id yet. The id stored a moment later subscribes then, once.
    void accountIdStoredAfterTheOpeningSubscribes() {
        startApp();
        QTRY_VERIFY(app->routerView());
        const QJsonObject pair = service.control("issue-tokens");
        accessToken = pair.value("access").toString();
        auto& secure = SecureStorageService::instance();
        testsupport::await(secure.write(SecureStorageService::kAuthToken, accessToken));
        QTRY_VERIFY_WITH_TIMEOUT(channelOpen(), 10000);
        testsupport::await(
            secure.write(SecureStorageService::kRefreshToken, pair.value("refresh").toString()));
        QCOMPARE(subscriptions(), QList<qint64>{});
        testsupport::await(secure.write(SecureStorageService::kAuthId, QStringLiteral("3")));
        QTRY_COMPARE(subscriptions(), QList<qint64>{3});
        QCOMPARE(service.control("realtime_new_order", {{"order_id", 101}}).value("sent").toInt(), 1);
        QCOMPARE(subscriptions(), QList<qint64>{3});
    }

    void languageChangeRebuildsTheView() {
        startSignedIn();
        QTRY_VERIFY(app->routerView());
        QPointer<QWidget> before = app->appView();
        kit::Localization::instance().setLocale(testsupport::kEnUs);
        QCOMPARE(app->key(), QString("en_true"));
        QTRY_VERIFY(app->routerView() && app->appView() != before);
        QTRY_VERIFY(!before);
    }

    void sameKeyKeepsTheRouterWhereItIs() {
        startSignedIn();
        QTRY_VERIFY(app->routerView());
        kit::RouterView* router = app->routerView();
        router->router().go("/carriers");
        // The user data arriving publishes twice with the same key.
        testsupport::await(auth().fetchUser());
        QVERIFY(auth().state().currentUser.has_value());
        QCoreApplication::processEvents();
        QCOMPARE(app->routerView(), router);
        QCOMPARE(router->router().location(), QString("/carriers"));
    }

    void failedAccountDeletionIsShownAfterTheRebuild() {
        startSignedIn();
        QTRY_VERIFY(app->routerView());
        service.control("fail", {{"path", "/api/account/delete-account/"}, {"status", 500}});
        QSignalSpy built(app, &MyApp::appViewBuilt);
        testsupport::await(auth().deleteAccount());
        // The loading page, then the signed-in view again with the failure on it, once.
        QTRY_COMPARE(built.count(), 2);
        QCOMPARE(built.at(0).at(0).toString(), QString("loading_fa"));
        QCOMPARE(built.at(1).at(0).toString(), QString("fa_true"));
        QTRY_COMPARE(window->findChildren<kit::SnackBar*>().size(), 1);
        QCOMPARE(window->findChild<kit::SnackBar*>()->message(), AppStrings::errorAuthDeleteAccountFailed());
    }

    void sessionExpiry_data() {
        QTest::addColumn<QString>("failPath");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("tokensKept");
        // The access token expired and its refresh is refused: signed out, at the sign-in page.
        QTest::newRow("refresh refused") << "/accounts/refresh-token/" << 401 << "fa_false"
                                         << "/auth" << false;
        QTest::newRow("not registered") << "/api/vendor/vendor-orders/" << 409 << "fa_true"
                                        << "/not-registered" << true;
    }
    void sessionExpiry() {
        QFETCH(QString, failPath);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QString, location);
        QFETCH(bool, tokensKept);
        startSignedIn();
        QTRY_VERIFY(app->routerView());
        if (status == 401)
            service.control("expire-token");
        service.control("fail", {{"path", failPath}, {"status", status}});
        testsupport::await(kit::lookup<OrderCubit>(app).fetchOrders());
        QTRY_COMPARE(app->key(), key);
        QTRY_VERIFY(app->routerView());
        QTRY_COMPARE(app->routerView()->router().location(), location);
        const auto token =
            testsupport::await(SecureStorageService::instance().read(SecureStorageService::kAuthToken));
        QCOMPARE(token.has_value(), tokensKept);
    }

    // Every road out of the account ends it at once: the order holder forgets its orders and the
    // retry of a refetch that failed, nothing of the old session is sent afterwards, and the next
    // account's first channel is a first opening.
    void everySignOutEndsTheAccount_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("settings") << "settings";
        QTest::newRow("refused refresh") << "refresh";
        QTest::newRow("account deletion") << "deletion";
        QTest::newRow("not registered") << "notRegistered";
    }
    void everySignOutEndsTheAccount() {
        QFETCH(QString, road);
        startSignedIn();
        QTRY_COMPARE(subscriptions().size(), 1);
        QTRY_VERIFY(app->routerView());
        auto& orders = kit::lookup<OrderCubit>(app);
        QTRY_VERIFY_WITH_TIMEOUT(!orders.state().orders.results.isEmpty(), 10000);
        orders.setRefetchRetryDelay(std::chrono::milliseconds(300));
        service.control("fail", {{"path", "/api/vendor/vendor-orders/"}, {"status", 500}});
        testsupport::await(orders.refetchQuietly()); // failed: its retry is armed
        QVERIFY(socket->openings() > 0);
        if (road == "settings") {
            testsupport::await(auth().signOutAndClearAll([this] {
                return SignedInHolders{kit::lookup<UserCubit>(app), kit::lookup<VendorCubit>(app)};
            }));
        } else if (road == "refresh") {
            service.control("expire-token");
            service.control("fail", {{"path", "/accounts/refresh-token/"}, {"status", 401}});
            testsupport::await(orders.fetchOrderDailyReport());
        } else if (road == "deletion") {
            testsupport::await(auth().deleteAccount());
        } else {
            testsupport::await(auth().wipeSecureStore());
            testsupport::await(invokeSignOutFromRoot());
        }
        QTRY_VERIFY(!auth().state().isAuthenticated);
        QTRY_VERIFY(orders.state() == OrderState{});
        QCOMPARE(socket->openings(), 0);
        QVERIFY(!channelOpen());
        service.markLog();
        QTest::qWait(1000); // well past the retry's delay
        QStringList sent;
        for (const QJsonObject& line : service.requests())
            if (line.value("path").toString().startsWith("/api/vendor/"))
                sent << line.value("method").toString() + " " + line.value("path").toString();
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(", ")));
        QVERIFY(orders.state() == OrderState{});
    }

    // The settings' sign-out while its deletes wait for a stalled keyring: the ended session's
    // screens go at once, and what they would send (a pull, a return to the window, the follow-up
    // of a discount asked for before) sends nothing. No second sign-out follows to delete the
    // device id this one keeps, and the app moves to the sign-in page once.
    void theEndedSessionSendsNothingWhileItsDeletesWait_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("a pull") << "pull";
        QTest::newRow("a return to the window") << "return";
        QTest::newRow("a discount's follow-up") << "discount";
    }
    void theEndedSessionSendsNothingWhileItsDeletesWait() {
        QFETCH(QString, action);
        const QString discounts = QStringLiteral("/api/vendor/manage-discount/");
        startSignedIn();
        QTRY_VERIFY(app->routerView() && app->routerView()->findChild<ScreenHome*>());
        OrderCubit& orders = kit::lookup<OrderCubit>(app);
        QTRY_VERIFY_WITH_TIMEOUT(orders.state().status == OrderStatusRequest::loaded, 10000);
        testsupport::settleViews();
        // The id the REST session keeps for the run, in the keyring as a start stores it.
        const std::optional<QString> deviceId = testsupport::await(DioConfig::_getOrCreateDeviceId());
        testsupport::await(store->MemorySecureStore::write(SecureStorageService::kDeviceId, *deviceId));
        std::optional<QCoro::Task<>> adding;
        if (action == "discount") {
            // The answer's headers and most of its body come, the rest never: the sign-out gives
            // the request up while it reads.
            service.control("stall", {{"path", discounts}, {"tail_bytes", 1}});
            Discount discount;
            discount.amount = 10;
            discount.deadline = QDateTime::currentDateTime().addDays(3);
            adding.emplace(kit::lookup<FoodCubit>(app).addDiscount(discount));
            QTRY_COMPARE(service.requestsTo(discounts).size(), 1);
            QTest::qWait(200); // the headers are in
        }
        QStringList built;
        QObject context;
        connect(app, &MyApp::appViewBuilt, &context, [&built](const QString& key) { built << key; });
        testsupport::Gate keyring;
        store->removals = &keyring;
        service.markLog();
        QCoro::Task<> signingOut = auth().signOutAndClearAll([this] {
            return SignedInHolders{kit::lookup<UserCubit>(app), kit::lookup<VendorCubit>(app)};
        });
        QVERIFY(keyring.isWaited());
        QTest::qWait(100); // the vendor's next move comes on a later turn
        if (action == "pull") {
            OrderListView* list = window->findChild<OrderListView*>();
            if (list && list->isVisible()) {
                QWheelEvent pull(QPointF(20, 20), list->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                                 QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(list->viewport(), &pull);
            }
        } else if (action == "return") {
            kit::AppLifecycle::instance().notify(Qt::ApplicationInactive);
            kit::AppLifecycle::instance().notify(Qt::ApplicationActive);
        }
        kit::Router* signedOutRouter = app->routerView() ? &app->routerView()->router() : nullptr;
        QSignalSpy moved(signedOutRouter, &kit::Router::locationChanged);
        QTest::qWait(action == "discount" ? 2500 : 1000);
        QStringList sent;
        for (const QJsonObject& line : service.requests())
            if (line.value("path").toString().startsWith("/api/") ||
                line.value("path").toString().startsWith("/accounts/"))
                sent << line.value("method").toString() + " " + line.value("path").toString();
        keyring.open();
        testsupport::await(std::move(signingOut));
        if (adding)
            testsupport::await(std::move(*adding));
        store->removals = nullptr;
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(", ")));
        QCOMPARE(testsupport::await(store->MemorySecureStore::read(SecureStorageService::kDeviceId)),
                 deviceId);
        QCOMPARE(built, QStringList{"fa_false"});
        QCOMPARE(moved.size(), 0);
        QCOMPARE(app->routerView()->router().location(), QStringLiteral("/auth"));
    }

    void networkBurstActsOnce() {
        startSignedIn();
        QTRY_COMPARE(subscriptions().size(), 1);
        QVERIFY(network);
        network->success(QStringList{"none"});
        network->success(QStringList{"wifi"});
        // Down and up within the debounce: the channel is never closed, nothing reopens.
        QSignalSpy opened(socket, &SocketService::opened);
        QTest::qWait(int(MyAppState::kNetworkDebounce.count()) * 2);
        QVERIFY(channelOpen());
        QCOMPARE(opened.count(), 0);
        // Down alone closes it after the debounce; up again reopens and subscribes again.
        network->success(QStringList{"none"});
        QTRY_VERIFY(!channelOpen());
        network->success(QStringList{"ethernet"});
        QTRY_VERIFY(channelOpen());
        QTRY_COMPARE(subscriptions(), (QList<qint64>{3, 3}));
    }

    void storeChanges() {
        startSignedIn();
        // A delete of everything alone keeps the channel; the sign-out closes it.
        testsupport::await(SecureStorageService::instance().deleteAll());
        QVERIFY(channelOpen());
        testsupport::await(
            SecureStorageService::instance().write(SecureStorageService::kAuthToken, accessToken));
        QVERIFY(channelOpen());
        testsupport::await(SecureStorageService::instance().remove(SecureStorageService::kAuthToken));
        QVERIFY(!channelOpen());
    }

    // A subscription whose account-id read outlives a sign-out and the next sign-in sends nothing:
    // the ended account's vendor never goes out on the next account's channel.
    void aSubscriptionOfAnEndedAccountSendsNothing() {
        startSignedIn(QStringLiteral("3"));
        QTRY_COMPARE(subscriptions(), QList<qint64>{3});
        testsupport::Gate keyring;
        store->answerAsAsked = true;
        store->gate = &keyring;
        QCoro::Task<> late = app->state()._subscribeToVendor(); // reads "3", held
        store->gate = nullptr;
        store->answerAsAsked = false;
        testsupport::await(auth().signOut());
        service.markLog();
        storeTokens(QStringLiteral("9"));
        QTRY_VERIFY_WITH_TIMEOUT(channelOpen(), 10000);
        QTRY_COMPARE(subscriptions(), QList<qint64>{9});
        keyring.open();
        testsupport::await(std::move(late));
        // A frame after it on the same channel: once it has arrived, so has anything sent before.
        socket->send(nlohmann::ordered_json{{"type", "ORDERING_MARK"}});
        const auto marked = [this] {
            for (const QJsonObject& line : service.requests())
                if (line.value("method").toString() == "WS" &&
                    line.value("body").toString().contains("ORDERING_MARK"))
                    return true;
            return false;
        };
        QTRY_VERIFY(marked());
        QCOMPARE(subscriptions(), QList<qint64>{9});
    }

    void nonNumericAccountIdSendsNothing() {
        testsupport::ConsoleCapture console;
        startSignedIn(QStringLiteral("abc"));
        testsupport::await(app->state()._subscribeToVendor());
        QVERIFY(console.lines().contains("Vendor subscription failed: the stored account id is no integer"));
        QCOMPARE(subscriptions(), QList<qint64>{});
        QCOMPARE(service.control("realtime_new_order", {{"order_id", 101}}).value("sent").toInt(), 0);
    }

    void reconnectSubscribesAgain() {
        startSignedIn();
        QTRY_COMPARE(subscriptions().size(), 1);
        service.control("realtime_close");
        QTRY_VERIFY(!channelOpen());
        // The channel's own reconnect, after its first back-off delay.
        QTRY_VERIFY_WITH_TIMEOUT(channelOpen(), 10000);
        QTRY_COMPARE(subscriptions(), (QList<qint64>{3, 3}));
        QCOMPARE(service.control("realtime_new_order", {{"order_id", 101}}).value("sent").toInt(), 1);
    }

    // A reopening refused for an expired token renews it through the REST session's one renewal
    // and opens with the new token at once; the token shows in no console line.
    void aRefusedChannelRenewsItsToken() {
        channelRenews = true;
        testsupport::ConsoleCapture console;
        startSignedIn();
        QTRY_COMPARE(subscriptions().size(), 1);
        const QString expired = accessToken;
        service.control("expire-token");
        service.control("realtime_close");
        QTRY_VERIFY_WITH_TIMEOUT(service.requestsTo("/accounts/refresh-token/").size() == 1, 40000);
        auto& secure = SecureStorageService::instance();
        QTRY_VERIFY(testsupport::await(secure.read(SecureStorageService::kAuthToken)) != expired);
        accessToken = *testsupport::await(secure.read(SecureStorageService::kAuthToken));
        QTRY_VERIFY_WITH_TIMEOUT(channelOpen(), 10000);
        QTRY_COMPARE(subscriptions(), (QList<qint64>{3, 3}));
        QCOMPARE(service.requestsTo("/accounts/refresh-token/").size(), 1);
        QCOMPARE(service.control("realtime_new_order", {{"order_id", 101}}).value("sent").toInt(), 1);
        for (const QString& line : testsupport::ConsoleCapture::lines()) {
            QVERIFY2(!line.contains(expired), qPrintable(line));
            QVERIFY2(!line.contains(accessToken), qPrintable(line));
        }
    }

    // Every opening after the first subscribes, and then, after the subscription, the order list
    // fetches its first page and today's counters again: what was placed or cancelled while no
    // channel was open shows.
    void everyReopeningFetchesTheListAgain_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("dropped by the service") << "drop";
        QTest::newRow("network back") << "network";
        QTest::newRow("resumed") << "resume";
    }
    void everyReopeningFetchesTheListAgain() {
        QFETCH(QString, how);
        startSignedIn();
        QTRY_COMPARE(subscriptions().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo("/api/vendor/vendor-orders/").isEmpty(), 10000);
        QTRY_VERIFY(network);
        service.markLog();
        auto& lifecycle = kit::AppLifecycle::instance();
        if (how == "drop") {
            service.control("realtime_close");
        } else if (how == "network") {
            network->success(QStringList{"none"});
            QTRY_VERIFY(!channelOpen());
            network->success(QStringList{"wifi"});
        } else {
            lifecycle.notify(Qt::ApplicationSuspended);
            QVERIFY(!channelOpen());
            lifecycle.notify(Qt::ApplicationActive);
        }
        QTRY_VERIFY_WITH_TIMEOUT(channelOpen(), 10000);
        const auto indexOf = [this](const QString& what) {
            const QList<QJsonObject> lines = service.requests();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QJsonObject& line = lines[i];
                const QString path = line.value("path").toString();
                if ((what == "subscription" && line.value("method") == "WS" &&
                     line.value("body").toString().contains("SUBSCRIBE_VENDOR")) ||
                    (what == "list" && line.value("method") == "GET" &&
                     path == "/api/vendor/vendor-orders/") ||
                    (what == "counters" && path == "/api/vendor/vendor-orders/abstract/"))
                    return i;
            }
            return qsizetype(-1);
        };
        // Sent after the subscription; the service may still take them in either order, so the
        // log shows only that all came.
        QTRY_VERIFY_WITH_TIMEOUT(indexOf("subscription") >= 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(indexOf("list") >= 0 && indexOf("counters") >= 0, 10000);
        QVERIFY(!app->findChild<QWidget*>("listError") ||
                !app->findChild<QWidget*>("listError")->isVisible());
    }

    // A signed-in start asks for the order list and the counters once, also when the window is
    // activated only after the home page is built.
    void aStartAsksForTheListOnce() {
        socket->endSession(); // the first opening of a run, as at a start: no reopening to refetch
        storeTokens(QStringLiteral("3"));
        testsupport::Gate keyring;
        store->gate = &keyring;
        startApp();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get())); // the platform's own activation is over
        auto& lifecycle = kit::AppLifecycle::instance();
        lifecycle.notify(Qt::ApplicationInactive); // as a start behind another window finds it
        keyring.open();
        store->gate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(app->routerView() && app->routerView()->findChild<ScreenHome*>(), 10000);
        lifecycle.notify(Qt::ApplicationActive);
        OrderCubit& orders = kit::lookup<OrderCubit>(app);
        QTRY_VERIFY_WITH_TIMEOUT(orders.state().status == OrderStatusRequest::loaded, 10000);
        QVERIFY(!orders.state().orders.results.isEmpty());
        QTRY_COMPARE(subscriptions().size(), 1);
        // A second load would have been asked at the activation, before the list showed loaded.
        QCOMPARE(listRequests(), 1);
        QCOMPARE(counterRequests(), 1);
    }

    // A return to the window fetches the list again and keeps the cards shown while it loads: the
    // click that activated the window lands on the card it was aimed at.
    void aReturnRefreshesTheListUnderTheClick() {
        socket->endSession();
        startSignedIn();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_VERIFY(app->routerView() && app->routerView()->findChild<ScreenHome*>());
        auto* home = app->routerView()->findChild<ScreenHome*>();
        OrderCubit& orders = kit::lookup<OrderCubit>(app);
        QTRY_VERIFY_WITH_TIMEOUT(orders.state().status == OrderStatusRequest::loaded, 10000);
        QVERIFY(!orders.state().orders.results.isEmpty());
        QTRY_COMPARE(subscriptions().size(), 1);
        testsupport::settleViews();
        const qint64 top = orders.state().orders.results.first().id;
        const qsizetype listed = orders.state().orders.results.size();
        OrderListView* list = home->list();
        const QRect accept = list->partRect(0, OrderListView::Part::accept);
        QVERIFY(!accept.isNull());
        QList<OrderStatusRequest> statuses;
        QObject context;
        orders.listen(&context, [&](const OrderState&, const OrderState& next) { statuses << next.status; });
        service.markLog();

        auto& lifecycle = kit::AppLifecycle::instance();
        lifecycle.notify(Qt::ApplicationInactive);
        lifecycle.notify(Qt::ApplicationActive);
        QVERIFY(list->isVisible());
        QCOMPARE(orders.state().orders.results.size(), listed);
        testsupport::clickThroughWindow(list->viewport(), accept.center());
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/api/vendor/estimate-order-time/").size(), 1, 10000);
        const QUrlQuery query(
            service.requestsTo("/api/vendor/estimate-order-time/").first().value("query").toString());
        QCOMPARE(query.queryItemValue("order_id"), QString::number(top));
        QCOMPARE(query.queryItemValue("is_accepted"), QString("true"));
        // The return asked for the list again, in the background.
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(), 1, 10000);
        QTRY_COMPARE(counterRequests(), 1);
        QTRY_VERIFY(!statuses.isEmpty() && statuses.last() == OrderStatusRequest::loaded);
        QVERIFY2(!statuses.contains(OrderStatusRequest::loading), "the return hid the cards");
    }

    // A sign-out while a start of the channel waits (its token read, the network being checked)
    // ends that start: the channel does not open again with the old token.
    void signOutCancelsAStartUnderWay() {
        std::shared_ptr<testsupport::Gate> check;
        closeWithAHeldNetworkCheck(QStringList{"wifi"}, &check);
        if (QTest::currentTestFailed())
            return;
        QSignalSpy done(&app->state(), &MyAppState::startChannelDone);
        // A new token starts the channel: the token is read, the network check waits.
        testsupport::await(
            SecureStorageService::instance().write(SecureStorageService::kAuthToken, accessToken));
        QTRY_VERIFY(check->isWaited());
        testsupport::await(auth().signOut());
        check->open();
        QTRY_VERIFY(done.count() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(socket->openings(), 0); // the sign-out forgot the openings, and none came since
        QVERIFY(!channelOpen());
    }

    // The channel's socket is made only once what it needs is ready (off the UI thread, while the
    // first page is built): a sign-out meanwhile ends that start, and no channel opens.
    void signOutWhileTheChannelIsPreparedOpensNothing() {
        auto gate = std::make_shared<testsupport::Gate>();
        prepareChannel = [gate]() -> QCoro::Task<> { co_await gate->wait(); };
        storeTokens(QStringLiteral("3"));
        startApp();
        QTRY_VERIFY(gate->isWaited());
        QSignalSpy done(&app->state(), &MyAppState::startChannelDone);
        testsupport::await(auth().signOut());
        gate->open();
        QTRY_VERIFY(done.count() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(socket->openings(), 0);
        QVERIFY(!channelOpen());
        QVERIFY(subscriptions().isEmpty());
    }

    // Ready at once, the channel opens as before.
    void aPreparedChannelOpens() {
        int prepared = 0;
        prepareChannel = [&prepared]() -> QCoro::Task<> {
            ++prepared;
            co_return;
        };
        startSignedIn();
        QVERIFY(prepared >= 1);
        QTRY_COMPARE(subscriptions().size(), 1);
    }

    // Starts that end at once, one after another, while a start waits for the one under way: the
    // waiting start resumes once, whatever number of runs ended before it did.
    void startsEndingBackToBackWakeTheWaiterOnce() {
        std::shared_ptr<testsupport::Gate> check;
        closeWithAHeldNetworkCheck(QStringList{"none"}, &check);
        if (QTest::currentTestFailed())
            return;
        QSignalSpy done(&app->state(), &MyAppState::startChannelDone);
        auto& secure = SecureStorageService::instance();
        testsupport::await(secure.write(SecureStorageService::kAuthToken, accessToken));
        QTRY_VERIFY(check->isWaited());
        // A second start waits for the first; the gate ends the first, a third start ends at once.
        testsupport::await(secure.write(SecureStorageService::kAuthToken, accessToken));
        check->open();
        testsupport::await(secure.write(SecureStorageService::kAuthToken, accessToken));
        QTRY_VERIFY(done.count() >= 2);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(done.count(), 2); // the first run and the third: the second only waited
    }

    void lifecycle() {
        startSignedIn();
        auto& lifecycle = kit::AppLifecycle::instance();
        // Losing the focus or being hidden keeps the channel.
        lifecycle.notify(Qt::ApplicationInactive);
        lifecycle.notify(Qt::ApplicationHidden);
        QVERIFY(channelOpen());
        lifecycle.notify(Qt::ApplicationSuspended);
        QVERIFY(!channelOpen());
        // Resuming on a wired connection reopens it.
        channels->answer(kit::Connectivity::kChannel, "check", QStringList{"ethernet"});
        lifecycle.notify(Qt::ApplicationActive);
        QTRY_VERIFY(channelOpen());
        // With no connection it stays closed.
        lifecycle.notify(Qt::ApplicationSuspended);
        channels->answer(kit::Connectivity::kChannel, "check", QStringList{"none"});
        lifecycle.notify(Qt::ApplicationActive);
        QVERIFY(!channelOpen());
        QTest::qWait(50);
        QVERIFY(!channelOpen());
    }

    void signInStepsFailOnTheDesktop() {
        testsupport::ConsoleCapture console;
        storeTokens(QStringLiteral("3"));
        startApp();
        QTRY_VERIFY(printed("Error handling auth state change: "));
        QVERIFY(printed("App: Failed to sync FCM token: "));
        QVERIFY(channelOpen());
        testsupport::await(auth().signOut());
        QTRY_VERIFY(printed("App: Failed to delete FCM token: "));
        QVERIFY(!channelOpen());
        QTRY_COMPARE(app->key(), QString("fa_false"));
        console.lines().clear();
        storeTokens(QStringLiteral("3"));
        testsupport::await(auth().checkSignin());
        QTRY_COMPARE(app->key(), QString("fa_true"));
        QTRY_VERIFY(channelOpen());
        QTRY_VERIFY(printed("App: Failed to sync FCM token: "));
        // The permission is asked once per run: its failure does not come again.
        QVERIFY(!printed("Error handling auth state change: "));
    }
};

QTEST_MAIN(TestMyApp)
#include "test_my_app.moc"
