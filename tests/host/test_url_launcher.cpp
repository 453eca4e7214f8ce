/*
 * Starts a kit engine in this process with the bundle's assets and the test app library, registers
 * the host's native plug-ins on it, and drives the URL launcher plug-in over its method channel.
 * OpenedUrls is installed as the desktop handler for every scheme the cases use, so a launch that
 * the plug-in allows lands in its list instead of opening anything. init empties that list before
 * each case. The cases check that canLaunch matches the expected verdict, that launch either hands
 * on exactly the given URL or fails with a ChannelError, and that an unknown method is answered as
 * not implemented.
 */
#include "support/await.h"
#include "support/test_env.h"

#include "register_plugins.h"

#include <url_launcher/url_launcher_plugin.h>

#include <kit/core/engine/channels.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QApplication>
#include <QDesktopServices>
#include <QtTest>

// Takes the place of the desktop's handlers, so that nothing is really opened.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the desktop, in the order received.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestUrlLauncher : public QObject {
    Q_OBJECT
    std::unique_ptr<kit::Engine> engine;
    OpenedUrls opened;

    // Builds a channel on the plug-in's name, sends {"url": url} and waits for the reply; an error
    // reply comes back as a thrown kit::ChannelError, which the refusal cases rely on.
    QVariant call(const QString& method, const QString& url) {
        const kit::MethodChannel channel(url_launcher::UrlLauncherPlugin::kChannel, engine->messenger());
        QVariantMap args;
        args.insert(QStringLiteral("url"), url);
        return testsupport::await(channel.invokeMethod(method, args));
    }

private slots:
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
        // Refused schemes are routed here as well, so a wrongly allowed launch would show up in
        // opened.urls instead of leaving the list empty.
        for (const char* scheme : {"http", "https", "mailto", "tel", "sms", "file", "myapp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &opened, "open");
    }
    // Cleared before each case and each data row, so a row sees only its own launches.
    void init() { opened.urls.clear(); }

    void registeredByTheHost() {
        QVERIFY(engine->messenger()->hasMethodHandler(url_launcher::UrlLauncherPlugin::kChannel));
    }

    void onlySafeAddressesAreHandedOn_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://maps.example.test/maps/search/?api=1&query=34.5%2C69.2" << true;
        QTest::newRow("http") << "http://example.test/about" << true;
        QTest::newRow("mail") << "mailto:support@example.test" << true;
        QTest::newRow("telephone") << "tel:+93700000000" << true;
        QTest::newRow("text message") << "sms:+93700000000" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "myapp://run?cmd=x" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // A web scheme with an empty host is refused even though the scheme itself is allowed.
        QTest::newRow("web without host") << "https:///etc/passwd" << false;
        QTest::newRow("relative") << "about" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlySafeAddressesAreHandedOn() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(call(QStringLiteral("canLaunch"), url).toBool(), allowed);
        if (allowed) {
            QCOMPARE(call(QStringLiteral("launch"), url).toBool(), true);
            QCOMPARE(opened.urls, QList<QUrl>{QUrl(url)});
        } else {
            // A refused launch must fail over the channel and reach no handler.
            QVERIFY_THROWS_EXCEPTION(kit::ChannelError, call(QStringLiteral("launch"), url));
            QVERIFY(opened.urls.isEmpty());
        }
    }

    void unknownMethodIsNotImplemented() {
        try {
            call(QStringLiteral("closeWebView"), QString());
            QFAIL("no failure");
        } catch (const kit::ChannelError& e) {
            // Unknown methods must get the not-implemented code rather than some other error.
            QCOMPARE(e.code(), kit::kNotImplemented);
        }
    }
};

QTEST_MAIN(TestUrlLauncher)
#include "test_url_launcher.moc"
