// The kit's engine behind the desktop interface, the Linux host's plug-in registration and the plug-ins that
// joined the desktop build: connectivity, the keychain channel and the SQLite libraries.
#include "support/await.h"
#include "support/mapped_libraries.h"
#include "support/run_suites.h"
#include "support/test_env.h"

#include "register_plugins.h"

#include <connectivity/connectivity_plugin.h>
#include <secure_storage/secure_storage_plugin.h>
#include <sqlite_libraries/sqlite_libraries_plugin.h>

#include <kit/core/engine/channels.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/engine/view.h>

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>

#include <QApplication>
#include <QtTest>

#include <sqlite3.h>

namespace {

// The code of the ChannelError the call fails with, or "ok".
QString outcome(const kit::MethodChannel& channel, const QString& method, const QVariant& args = {}) {
    // Awaits the call and turns a thrown ChannelError into its code, so data rows can compare
    // success and each refusal as one string; any other exception is not caught here.
    try {
        testsupport::await(channel.invokeMethod(method, args));
        return QStringLiteral("ok");
    } catch (const kit::ChannelError& e) {
        return e.code();
    }
}

// A connectivity source whose answers the test sets by hand. Assigning reach and how directly
// emits nothing, while set() assigns both and then emits changed(), which the plug-in's status
// channel turns into an event for listeners.
class FakeConnectivity : public plugins::ConnectivitySource {
public:
    Reachability reach = Reachability::connected;
    Medium how = Medium::wifi;
    Reachability reachability() const override { return reach; }
    Medium medium() const override { return how; }
    void set(Reachability r, Medium m) {
        reach = r;
        how = m;
        emit changed();
    }
};

} // namespace

using R = plugins::ConnectivitySource::Reachability;
using M = plugins::ConnectivitySource::Medium;
// The enums travel through QTest data rows, so addColumn and QFETCH need them declared as
// metatypes.
Q_DECLARE_METATYPE(R)
Q_DECLARE_METATYPE(M)

class TestHostRegistration : public QObject {
    Q_OBJECT
    std::unique_ptr<kit::Engine> engine;

private slots:
    // One engine built from the test bundle's data folder serves both tests of this suite.
    // Engine::create returns null and fills why on failure, which the QVERIFY2 shows; the host's
    // registration then runs on the engine's desktop face, as the host does at start-up.
    void initTestCase() {
        const QString data = testsupport::bundleDir() + QStringLiteral("/data");
        kit::BundleDescription bundle;
        bundle.assetsPath = data + QStringLiteral("/assets");
        bundle.icuDataPath = data + QStringLiteral("/icudtl.dat");
        bundle.appLibraryPath = testsupport::testAppLibrary();
        QString why;
        engine = kit::Engine::create(bundle, &why);
        QVERIFY2(engine, qPrintable(why));
        host::registerNativePlugins(kit::desktopEngine(engine.get()));
    }

    // pluginNames() is compared as a whole list in registration order, so adding, dropping or
    // reordering any registration in register_plugins fails this test.
    void nineNativePluginsInTheirOrder() {
        QCOMPARE(engine->pluginNames(),
                 (QStringList{"AudioPlayerPlugin", "ConnectivityPlugin", "FileSelectorPlugin",
                              "PushCorePlugin", "SecureStoragePlugin", "GeolocationPlugin",
                              "PermissionHandlerPlugin", "SqliteLibrariesPlugin", "UrlLauncherPlugin"}));
    }

    // Each of the three plug-ins must have put a method handler on the engine's messenger, and
    // connectivity must also have a sink for its status event channel.
    void theNewPluginsServeTheirChannels() {
        for (const QString& channel :
             {plugins::ConnectivityPlugin::kChannel, plugins::SecureStoragePlugin::kChannel,
              plugins::SqliteLibrariesPlugin::kChannel})
            QVERIFY2(engine->messenger()->hasMethodHandler(channel), qPrintable(channel));
        QVERIFY(engine->messenger()->sink(plugins::ConnectivityPlugin::kStatusChannel));
    }
};

class TestConnectivityPlugin : public QObject {
    Q_OBJECT
private slots:
    // How a reachability and a medium become the list "check" answers: cellular reports "mobile",
    // an unknown medium "other", disconnected reports "none" whatever the medium, and unknown
    // reachability is answered from the medium rather than as offline.
    void kinds_data() {
        QTest::addColumn<R>("reachability");
        QTest::addColumn<M>("medium");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("wifi") << R::connected << M::wifi << QStringList{"wifi"};
        QTest::newRow("ethernet") << R::connected << M::ethernet << QStringList{"ethernet"};
        QTest::newRow("cellular") << R::connected << M::cellular << QStringList{"mobile"};
        QTest::newRow("bluetooth") << R::connected << M::bluetooth << QStringList{"bluetooth"};
        QTest::newRow("unknown medium") << R::connected << M::unknown << QStringList{"other"};
        QTest::newRow("disconnected") << R::disconnected << M::wifi << QStringList{"none"};
        QTest::newRow("unknown reachability is not offline")
            << R::unknown << M::ethernet << QStringList{"ethernet"};
    }
    // The fields are set before the plug-in exists, so no changed() fires and the answer comes
    // from the "check" call reading the source alone.
    void kinds() {
        QFETCH(R, reachability);
        QFETCH(M, medium);
        QFETCH(QStringList, kinds);
        kit::Messenger messenger;
        FakeConnectivity source;
        source.reach = reachability;
        source.how = medium;
        plugins::ConnectivityPlugin plugin(&source);
        plugin.attach(&messenger);
        const kit::MethodChannel channel(plugins::ConnectivityPlugin::kChannel, &messenger);
        QCOMPARE(testsupport::await(channel.invokeMethod("check")).toStringList(), kinds);
    }

    // Each set() gives one event, in order: disconnected gives {"none"}, connected over ethernet
    // {"ethernet"}. After cancel() the third change must add nothing, so the count stays at 2.
    void changesReachTheListeners() {
        kit::Messenger messenger;
        FakeConnectivity source;
        plugins::ConnectivityPlugin plugin(&source);
        plugin.attach(&messenger);
        QList<QStringList> events;
        const kit::EventChannel status(plugins::ConnectivityPlugin::kStatusChannel, &messenger);
        auto subscription =
            status.listen(this, [&](const QVariant& event) { events.append(event.toStringList()); });
        source.set(R::disconnected, M::wifi);
        source.set(R::connected, M::ethernet);
        QCOMPARE(events, (QList<QStringList>{{"none"}, {"ethernet"}}));
        subscription.cancel();
        source.set(R::disconnected, M::unknown);
        QCOMPARE(events.size(), 2);
    }

    // The system's network information is loaded on the first call, once, not with the program.
    void sourceMadeOnFirstUse() {
        // With a factory the plug-in makes its source lazily: nothing after attach, one call once
        // "check" runs, and still one after a listener subscribes and a change arrives, so the
        // method and the event channel share the one source. The set() before the plug-in exists
        // reaches no listener.
        kit::Messenger messenger;
        FakeConnectivity source;
        source.set(R::connected, M::wifi);
        int made = 0;
        plugins::ConnectivityPlugin plugin(plugins::ConnectivityPlugin::SourceFactory([&](QObject*) {
            ++made;
            return &source;
        }));
        plugin.attach(&messenger);
        QCOMPARE(made, 0);
        const kit::MethodChannel channel(plugins::ConnectivityPlugin::kChannel, &messenger);
        QCOMPARE(testsupport::await(channel.invokeMethod("check")).toStringList(), QStringList{"wifi"});
        QList<QStringList> events;
        const kit::EventChannel status(plugins::ConnectivityPlugin::kStatusChannel, &messenger);
        auto subscription =
            status.listen(this, [&](const QVariant& event) { events.append(event.toStringList()); });
        source.set(R::disconnected, M::wifi);
        QCOMPARE(events, (QList<QStringList>{{"none"}}));
        QCOMPARE(made, 1);
    }

    // With no source the "check" call fails with no_network_information, an unknown method with
    // kNotImplemented, and a listener gets the same code through its error callback, which may
    // arrive after listen returns, hence the QTRY.
    void withoutNetworkInformationCallsFail() {
        kit::Messenger messenger;
        plugins::ConnectivitySource* none = nullptr;
        plugins::ConnectivityPlugin plugin(none);
        plugin.attach(&messenger);
        const kit::MethodChannel channel(plugins::ConnectivityPlugin::kChannel, &messenger);
        QCOMPARE(outcome(channel, "check"), QStringLiteral("no_network_information"));
        QCOMPARE(outcome(channel, "other"), kit::kNotImplemented);
        QString error;
        const kit::EventChannel status(plugins::ConnectivityPlugin::kStatusChannel, &messenger);
        auto subscription = status.listen(
            this, [](const QVariant&) {}, [&](const QString& code, const QString&) { error = code; });
        QTRY_COMPARE(error, QStringLiteral("no_network_information"));
    }
};

// init() gives each test and each data row a new in-memory store. The plug-in owns it; store keeps
// a plain pointer so a test can make it fail, valid only until the next init() replaces the
// plug-in. The channel is built once on the shared messenger.
class TestSecureStoragePlugin : public QObject {
    Q_OBJECT
    kit::Messenger messenger;
    kit::MemorySecureStore* store = nullptr;
    std::unique_ptr<plugins::SecureStoragePlugin> plugin;
    const kit::MethodChannel channel{plugins::SecureStoragePlugin::kChannel, &messenger};

    // Returns the awaited result; a refusal escapes as a ChannelError and fails the test, which is
    // why the refusal rows go through outcome() instead.
    QVariant call(const QString& method, const QVariantMap& args = {}) {
        return testsupport::await(channel.invokeMethod(method, args));
    }

private slots:
    void init() {
        auto memory = std::make_unique<kit::MemorySecureStore>();
        store = memory.get();
        plugin = std::make_unique<plugins::SecureStoragePlugin>(std::move(memory));
        plugin->attach(&messenger);
    }

    // An absent key reads as a null QVariant, while a written empty string reads back as an empty
    // string, so absent and empty stay apart. Non-Latin text round-trips unchanged, and deleteAll
    // removes every key written before it.
    void writeReadDelete() {
        QCOMPARE(call("read", {{"key", "k"}}), QVariant());
        QCOMPARE(call("containsKey", {{"key", "k"}}).toBool(), false);
        call("write", {{"key", "k"}, {"value", "۱۲۳ تست"}});
        QCOMPARE(call("read", {{"key", "k"}}).toString(), QStringLiteral("۱۲۳ تست"));
        QCOMPARE(call("containsKey", {{"key", "k"}}).toBool(), true);
        call("delete", {{"key", "k"}});
        QCOMPARE(call("read", {{"key", "k"}}), QVariant());
        call("write", {{"key", "a"}, {"value", "1"}});
        call("write", {{"key", "b"}, {"value", ""}});
        QCOMPARE(call("read", {{"key", "b"}}).toString(), QString(""));
        call("deleteAll");
        QCOMPARE(call("containsKey", {{"key", "a"}}).toBool(), false);
        QCOMPARE(call("containsKey", {{"key", "b"}}).toBool(), false);
    }

    // Three kinds of refusal: argument checks (no key, no value, a value that is a list) give
    // invalid_argument; an unknown method gives kNotImplemented; a store made to fail gives
    // keychain_error on read, write and deleteAll alike.
    void refusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("code");
        QTest::newRow("read without a key") << "read" << QVariantMap{} << false << "invalid_argument";
        QTest::newRow("write without a value")
            << "write" << QVariantMap{{"key", "k"}} << false << "invalid_argument";
        QTest::newRow("write a list") << "write" << QVariantMap{{"key", "k"}, {"value", QVariantList{1}}}
                                      << false << "invalid_argument";
        QTest::newRow("unknown method")
            << "readAll" << QVariantMap{{"key", "k"}} << false << kit::kNotImplemented;
        QTest::newRow("locked keychain on read")
            << "read" << QVariantMap{{"key", "k"}} << true << "keychain_error";
        QTest::newRow("locked keychain on write")
            << "write" << QVariantMap{{"key", "k"}, {"value", "v"}} << true << "keychain_error";
        QTest::newRow("locked keychain on delete all")
            << "deleteAll" << QVariantMap{} << true << "keychain_error";
    }
    // The failing flag is applied to the store init() just made for this row, so a failing row
    // leaves nothing behind for the next.
    void refusals() {
        QFETCH(QString, method);
        QFETCH(QVariantMap, args);
        QFETCH(bool, failing);
        QFETCH(QString, code);
        store->setFailing(failing);
        QCOMPARE(outcome(channel, method, args), code);
    }

    // Skipped when there is no session bus, unless ORVANE_REQUIRE_KEYRING is set, in which case
    // the test runs and fails if the keyring cannot be reached.
    void theKeychainKeepsTheChannelApartFromTheAppsStore() {
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
            !qEnvironmentVariableIsSet("ORVANE_REQUIRE_KEYRING"))
            QSKIP("no session bus: the keyring cannot be reached");
        // The service name carries the process id so concurrent runs do not share entries; the
        // plug-in's name is that service with "/channel" appended, which is what keeps its entries
        // apart from the app's under the same key.
        const QString service = QStringLiteral("orvane_test_%1").arg(QCoreApplication::applicationPid());
        qputenv("ORVANE_KEYCHAIN_SERVICE", service.toUtf8());
        QCOMPARE(plugins::SecureStoragePlugin::serviceName(), service + "/channel");
        kit::Messenger keychainMessenger;
        plugins::SecureStoragePlugin keychain(
            std::make_unique<kit::KeychainSecureStore>(plugins::SecureStoragePlugin::serviceName()));
        keychain.attach(&keychainMessenger);
        const kit::MethodChannel real(plugins::SecureStoragePlugin::kChannel, &keychainMessenger);
        // The app's entry is written first, so the channel's write and deleteAll below run while
        // it exists under the same key.
        kit::KeychainSecureStore appStore(service);
        testsupport::await(appStore.write("auth_token", "app"));
        testsupport::await(
            real.invokeMethod("write", QVariantMap{{"key", "auth_token"}, {"value", "channel"}}));
        QCOMPARE(testsupport::await(real.invokeMethod("read", QVariantMap{{"key", "auth_token"}})).toString(),
                 QStringLiteral("channel"));
        testsupport::await(real.invokeMethod("deleteAll"));
        QCOMPARE(testsupport::await(real.invokeMethod("read", QVariantMap{{"key", "auth_token"}})),
                 QVariant());
        // The app's own entry is untouched by the channel's writes and its delete-all (read from
        // the keychain itself: a store answers what it wrote from memory).
        QCOMPARE(testsupport::await(kit::KeychainSecureStore(service).read("auth_token")),
                 std::optional<QString>("app"));
        // Removes the app's test entry from the keyring and unsets the variable, so later tests
        // get the default service name.
        testsupport::await(appStore.removeAll());
        qunsetenv("ORVANE_KEYCHAIN_SERVICE");
    }
};

class TestSqliteLibrariesPlugin : public QObject {
    Q_OBJECT
private slots:
    // First, while nothing has loaded the plug-in's SQLite library yet: registering loads nothing,
    // the first call loads it and logs its version.
    void registrationServesTheChannelAndTheFirstCallLogsTheVersion() {
        // This engine is local and gets only the SQLite plug-in, through its C registration
        // function. isMapped checks the plug-in's library is not yet in the process before any
        // call.
        const QString data = testsupport::bundleDir() + QStringLiteral("/data");
        kit::BundleDescription bundle;
        bundle.assetsPath = data + QStringLiteral("/assets");
        bundle.icuDataPath = data + QStringLiteral("/icudtl.dat");
        bundle.appLibraryPath = testsupport::testAppLibrary();
        auto engine = kit::Engine::create(bundle);
        QVERIFY(engine);
        SqliteLibrariesPluginRegister(engine->registrarForPlugin(QStringLiteral("SqliteLibrariesPlugin")));
        QVERIFY(!testsupport::isMapped("libsqlite_libraries_sqlite.so"));
        // The expectation must be set before the first call that loads the library, since the call
        // logs "SQLite" followed by the version; QtTest fails the test if the message never comes.
        QTest::ignoreMessage(
            QtInfoMsg, qPrintable(QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion())));
        const kit::MethodChannel channel(plugins::SqliteLibrariesPlugin::kChannel, engine->messenger());
        QCOMPARE(testsupport::await(channel.invokeMethod("version")).toString(),
                 plugins::SqliteLibrariesPlugin::version());
        QVERIFY(testsupport::isMapped("libsqlite_libraries_sqlite.so"));
        // "open" is not served even once the library is loaded: it answers kNotImplemented.
        QCOMPARE(outcome(channel, "open"), kit::kNotImplemented);
    }

    // The plug-in's version must equal the one sqlite3_libversion reports in this process, and the
    // runtime version number must equal the compiled SQLITE_VERSION_NUMBER, so the header and the
    // loaded library match.
    void reportsTheSystemLibrary() {
        const QString version = plugins::SqliteLibrariesPlugin::version();
        QCOMPARE(version, QString::fromLatin1(sqlite3_libversion()));
        QVERIFY2(version.startsWith("3."), qPrintable(version));
        // The library in the process is the one the plug-in was built against.
        QCOMPARE(sqlite3_libversion_number(), SQLITE_VERSION_NUMBER);
        QCOMPARE(plugins::SqliteLibrariesPlugin::sourceId(), QString::fromLatin1(SQLITE_SOURCE_ID));
    }

    // These rows call loadLibrary and answer directly, without a channel. A path that does not
    // exist and a library without SQLite in it both give library_unavailable for the known
    // methods, while an unknown method gives kNotImplemented whether or not the library loaded.
    void answers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("expected");
        const QString beside = testsupport::bundleDir() + "/libsqlite_libraries_sqlite.so";
        const QString missing = "/nonexistent/libsqlite_libraries_sqlite.so";
        QTest::newRow("version") << beside << "version" << QString::fromLatin1(sqlite3_libversion());
        QTest::newRow("source id") << beside << "sourceId" << QString::fromLatin1(SQLITE_SOURCE_ID);
        QTest::newRow("unknown method") << beside << "open" << kit::kNotImplemented;
        QTest::newRow("version, library missing") << missing << "version"
                                                  << "library_unavailable";
        QTest::newRow("source id, library missing") << missing << "sourceId"
                                                    << "library_unavailable";
        QTest::newRow("unknown method, library missing") << missing << "open" << kit::kNotImplemented;
        QTest::newRow("a library without SQLite") << testsupport::bundleDir() + "/libkit_core.so"
                                                  << "version"
                                                  << "library_unavailable";
    }
    // answer() either returns a value or throws a ChannelError; both are reduced to one string to
    // compare with the row's expectation.
    void answers() {
        QFETCH(QString, path);
        QFETCH(QString, method);
        QFETCH(QString, expected);
        const plugins::SqliteLibrary library = plugins::SqliteLibrariesPlugin::loadLibrary(path);
        QString got;
        try {
            got = plugins::SqliteLibrariesPlugin::answer(library, method).toString();
        } catch (const kit::ChannelError& e) {
            got = e.code();
        }
        QCOMPARE(got, expected);
    }
};

// The kit's engine behind the desktop C interface, as a host sees it.
class TestDesktopInterface : public QObject {
    Q_OBJECT
    std::wstring assets, icu, library;
    // Empty, so properties() passes a null argv with a count of 0.
    const std::vector<const char*> noArguments;

    // The returned struct points into the wstring members and into argv, so it stays usable only
    // while those live unchanged; an empty argv becomes a null pointer rather than a pointer to no
    // elements.
    KitDesktopEngineProperties properties(const std::vector<const char*>& argv,
                                          const char* entryPoint = nullptr) {
        KitDesktopEngineProperties p{};
        p.assets_path = assets.c_str();
        p.icu_data_path = icu.c_str();
        p.app_library_path = library.c_str();
        p.entry_point = entryPoint;
        p.entry_point_argc = static_cast<int>(argv.size());
        p.entry_point_argv = argv.empty() ? nullptr : const_cast<const char**>(argv.data());
        return p;
    }

    // The view's native window is taken as the QWidget that is the kit::View; both casts are
    // static, so a different window type would not be caught here.
    static kit::View* viewOf(KitDesktopViewControllerRef controller) {
        return static_cast<kit::View*>(static_cast<QWidget*>(
            KitDesktopViewGetNativeWindow(KitDesktopViewControllerGetView(controller))));
    }

private slots:
    // The paths live in members so the pointers handed to the C interface outlive each call;
    // anUnusableBundleGivesNoEngineAndNoView calls this again to restore them after changing them.
    void initTestCase() {
        const QString data = testsupport::bundleDir() + QStringLiteral("/data");
        assets = (data + QStringLiteral("/assets")).toStdWString();
        icu = (data + QStringLiteral("/icudtl.dat")).toStdWString();
        library = testsupport::testAppLibrary().toStdWString();
    }

    // The arguments, one with a space and one in non-Latin script, must reach the app's
    // "test/entry" handler as the same list. Asking twice for the registrar of one plug-in name
    // returns the same registrar, and the next-frame callback must fire once after the forced
    // redraw.
    void startsTheAppWithItsArgumentsAndCallsBackOnceAfterAFrame() {
        const std::vector<const char*> argv{"--flag", "two words", "سلام"};
        const KitDesktopEngineProperties p = properties(argv);
        KitDesktopViewControllerRef controller = KitDesktopViewControllerCreate(640, 480, &p);
        KitDesktopEngineRef engine = KitDesktopViewControllerGetEngine(controller);
        QVERIFY(engine);
        QVERIFY(KitDesktopViewControllerGetView(controller));
        QCOMPARE(viewOf(controller)->size(), QSize(640, 480));
        KitDesktopPluginRegistrarRef registrar = KitDesktopEngineGetRegistrarForPlugin(engine, "TestPlugin");
        QCOMPARE(KitDesktopEngineGetRegistrarForPlugin(engine, "TestPlugin"), registrar);
        QVariant started;
        kit::registrarFrom(registrar)->messenger()->setMethodHandler(
            "test/entry", [&started](const QString&, const QVariant& args) -> QCoro::Task<QVariant> {
                started = args;
                co_return QVariant();
            });
        int frames = 0;
        KitDesktopEngineSetNextFrameCallback(
            engine, [](void* count) { ++*static_cast<int*>(count); }, &frames);
        KitDesktopViewControllerForceRedraw(controller);
        QTRY_COMPARE(started.toStringList(), (QStringList{"--flag", "two words", "سلام"}));
        QTRY_COMPARE(frames, 1);
        // One-shot: a later frame does not call it again.
        QSignalSpy drawn(reinterpret_cast<kit::Engine*>(engine), &kit::Engine::frameDrawn);
        KitDesktopViewControllerForceRedraw(controller);
        QVERIFY(drawn.wait());
        QCOMPARE(frames, 1);
        KitDesktopViewControllerDestroy(controller);
    }

    // A named entry point replaces the default one: the view's root, which appears only after
    // start-up, hence the QTRY, is a label reading "other entry".
    void aNamedEntryPointRuns() {
        const KitDesktopEngineProperties p = properties(noArguments, "other");
        KitDesktopViewControllerRef controller = KitDesktopViewControllerCreate(320, 200, &p);
        QVERIFY(KitDesktopViewControllerGetEngine(controller));
        QTRY_VERIFY(viewOf(controller)->root());
        QCOMPARE(qobject_cast<QLabel*>(viewOf(controller)->root())->text(), QStringLiteral("other entry"));
        KitDesktopViewControllerDestroy(controller);
    }

    // Each row breaks one part of the bundle: an assets folder that does not exist, an app library
    // that does not exist, or an entry point the library lacks.
    void anUnusableBundleGivesNoEngineAndNoView_data() {
        QTest::addColumn<QString>("assetsPath");
        QTest::addColumn<QString>("libraryPath");
        QTest::addColumn<QByteArray>("entryPoint");
        const QString data = testsupport::bundleDir() + QStringLiteral("/data");
        QTest::newRow("no assets folder") << data + "/none" << testsupport::testAppLibrary() << QByteArray();
        QTest::newRow("no app library") << data + "/assets" << data + "/none.so" << QByteArray();
        QTest::newRow("no such entry point")
            << data + "/assets" << testsupport::testAppLibrary() << QByteArray("none");
    }
    // Start-up must log a warning beginning "engine start-up failed: " and still return a
    // controller whose engine and view are both null; destroying it must be allowed. The member
    // paths changed for this row are reset by calling initTestCase again.
    void anUnusableBundleGivesNoEngineAndNoView() {
        QFETCH(QString, assetsPath);
        QFETCH(QString, libraryPath);
        QFETCH(QByteArray, entryPoint);
        assets = assetsPath.toStdWString();
        library = libraryPath.toStdWString();
        const KitDesktopEngineProperties p =
            properties({}, entryPoint.isEmpty() ? nullptr : entryPoint.constData());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^engine start-up failed: "));
        KitDesktopViewControllerRef controller = KitDesktopViewControllerCreate(320, 200, &p);
        QVERIFY(!KitDesktopViewControllerGetEngine(controller));
        QVERIFY(!KitDesktopViewControllerGetView(controller));
        KitDesktopViewControllerDestroy(controller);
        initTestCase();
    }
};

// All five suites run in one process under one QApplication. No suite before the SQLite one calls
// its channel, which that suite's first test depends on.
int main(int argc, char** argv) {
    return testsupport::runSuites<QApplication, TestHostRegistration, TestConnectivityPlugin,
                                  TestSecureStoragePlugin, TestSqliteLibrariesPlugin, TestDesktopInterface>(
        argc, argv);
}

#include "test_desktop_plugins.moc"
