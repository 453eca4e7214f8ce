/*
 * Tests the page shown to a user who is not registered: its button wipes the stored session keys,
 * signs out through the root navigator's context, then asks the system to close the app. Each test
 * installs an in-memory secure store and swaps the sign-out and close hooks for recorders that
 * append to steps, so the order of effects is compared as one list. RootRouter stands in for the
 * root view's navigator and can be mounted early, late or never. Host puts the page under a window
 * that provides the sign-in holder. Other tests check the title's type and wrapping, and save
 * screenshots.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_repo_auth.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/services/secure_storage_service.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/router/navigator_key.h>
#include <presentation/screens/loading/screen_loading.h>
#include <presentation/screens/not_registered/screen_not_registered.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/core/l10n/localization.h>
#include <kit/core/storage/secure_store.h>
#include <kit/core/support/system_chrome.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvane;

namespace {

// The session keys the tests fill and then expect gone; each is written with its own name plus
// "-value".
const QStringList kStoredKeys{SecureStorageService::kAuthToken, SecureStorageService::kRefreshToken,
                              SecureStorageService::kAuthId, SecureStorageService::kDeviceId,
                              SecureStorageService::kLastFcmToken};

// A one-page router whose view can be put up and taken down, as the root view does.
struct RootRouter {
    // Built by an immediately invoked lambda so the router gets a config with one page at "/" that
    // only shows an empty widget.
    kit::Router router{[] {
        kit::RouterConfig config;
        config.routes.push_back(kit::RouteSpec::page(
            "/", "root",
            kit::PageView{[](const kit::RouteMatch&, QWidget* parent) { return new QWidget(parent); }}));
        return config;
    }()};
    // Declared after router, so the view is destroyed before the router it was built over.
    std::unique_ptr<kit::RouterView> view;
    // Mounting builds the view with navigatorKey(); the tests expect the sign-out context to match
    // that key's current context only once this has run.
    void mount() { view = std::make_unique<kit::RouterView>(router, &navigatorKey()); }
};

// The page in a window that provides the sign-in holder over the app's secure store, as the root
// view does.
struct Host {
    // Declared before window, so the window and the AuthCubit it provides are destroyed while the
    // repository the cubit was built over still exists.
    testsupport::FakeRepoAuth repo;
    QWidget window;
    ScreenNotRegistered* page = nullptr;
    Host() {
        // The cubit is provided on the window, and the page is the window's child, so the page can
        // find it by looking up its parents.
        kit::provide<AuthCubit>(&window, [this](QWidget*) { return std::make_unique<AuthCubit>(repo); });
        page = new ScreenNotRegistered(&window);
        (new QVBoxLayout(&window))->addWidget(page);
    }
};

} // namespace

class TestScreenNotRegistered : public testsupport::ScreenTestBase {
    Q_OBJECT

    kit::MemorySecureStore* store = nullptr;
    // Effects in the order they ran: "sign out: …" from the sign-out hook, "close" from the system
    // navigator hook.
    QStringList steps;

    void storeEveryKey() {
        for (const QString& key : kStoredKeys)
            testsupport::await(SecureStorageService::instance().write(key, key + "-value"));
    }
    // Keys that still read back a value; an empty list means the wipe removed every key.
    QStringList storedKeys() {
        QStringList left;
        for (const QString& key : kStoredKeys)
            if (testsupport::await(SecureStorageService::instance().read(key)))
                left << key;
        return left;
    }

private slots:
    void initTestCase() { useAppFonts(); }
    // Each test gets a fresh in-memory store, so keys written in one test never show in the next.
    void init() {
        useLanguage(testsupport::kEnUs);
        auto memory = std::make_unique<kit::MemorySecureStore>();
        // Raw pointer kept before the store is moved into the service; it stays usable only while
        // the service holds that store.
        store = memory.get();
        SecureStorageService::instance().setStore(std::move(memory));
        steps.clear();
        // Records whether the context the page passes is the root navigator's current one or some
        // other widget.
        setContextSignOut([this](QWidget* context) {
            steps << QStringLiteral("sign out: ") +
                         (context == navigatorKey().currentContext() ? "root navigator" : "elsewhere");
        });
        kit::SystemNavigator::setHandler([this] { steps << QStringLiteral("close"); });
    }
    // Clears both hooks so nothing recorded by this test's lambdas runs after the test.
    void cleanup() {
        setContextSignOut({});
        kit::SystemNavigator::setHandler({});
    }

    void closeWipesSignsOutAndAsksToClose() {
        RootRouter root;
        root.mount();
        storeEveryKey();
        Host host;
        ScreenNotRegistered& screen = *host.page;
        // Shown so the button is visible and a mouse click reaches it.
        host.window.show();
        auto* button = screen.findChild<QPushButton*>("notRegisteredButton");
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Close"));
        QTest::mouseClick(button, Qt::LeftButton);
        // QTRY_COMPARE waits for the asynchronous wipe and sign-out; the list also checks that
        // sign-out comes before close.
        QTRY_COMPARE(steps, (QStringList{"sign out: root navigator", "close"}));
        // All five keys were written before the click, so an empty list proves each was removed.
        QCOMPARE(storedKeys(), QStringList());
    }

    // The root view shows the loading page, not the router: the sign-out waits for the next frame
    // and takes the navigator that is up then.
    void signsOutAfterTheNextFrameWhenNoNavigatorIsUp() {
        RootRouter root;
        Host host;
        ScreenNotRegistered& screen = *host.page;
        QTest::mouseClick(screen.findChild<QPushButton*>("notRegisteredButton"), Qt::LeftButton);
        // Mounted after the click but before events are processed; the sign-out still finds this
        // navigator because it looks only on the next frame.
        root.mount(); // before the next frame
        QTRY_COMPARE(steps, (QStringList{"sign out: root navigator", "close"}));
    }

    void noNavigatorAtAllStillCloses() {
        // No router is ever mounted, so the sign-out hook is not called and only the close is
        // recorded.
        Host host;
        ScreenNotRegistered& screen = *host.page;
        QTest::mouseClick(screen.findChild<QPushButton*>("notRegisteredButton"), Qt::LeftButton);
        QTRY_COMPARE(steps, QStringList{"close"});
    }

    void failedSignOutIsPrintedAndStillCloses() {
        RootRouter root;
        root.mount();
        // Replaces the recorder from init with one that throws, so nothing for the sign-out lands
        // in steps.
        setContextSignOut([](QWidget*) { throw std::runtime_error("no AuthCubit above"); });
        Host host;
        ScreenNotRegistered& screen = *host.page;
        // The failure must be logged as exactly this info message; any other message fails the
        // test.
        QTest::ignoreMessage(QtInfoMsg, "AuthCubit signOut via context failed: no AuthCubit above");
        QTest::mouseClick(screen.findChild<QPushButton*>("notRegisteredButton"), Qt::LeftButton);
        QTRY_COMPARE(steps, QStringList{"close"});
    }

    // The keyring refuses the wipe: the session ends all the same (the keys read as none and are
    // deleted at the next start), the sign-out runs and the app closes.
    void refusedWipeStillSignsOut() {
        RootRouter root;
        root.mount();
        storeEveryKey();
        // Set after the keys are written, so they exist while every later store call fails.
        store->setFailing(true);
        Host host;
        ScreenNotRegistered& screen = *host.page;
        QTest::mouseClick(screen.findChild<QPushButton*>("notRegisteredButton"), Qt::LeftButton);
        QTRY_COMPARE(steps, (QStringList{"sign out: root navigator", "close"}));
        // With the store failing, the token reads as nullopt rather than as its old value.
        QCOMPARE(testsupport::await(SecureStorageService::instance().read(SecureStorageService::kAuthToken)),
                 std::nullopt);
    }

    // The title is the theme's headline, well above the message, and it wraps inside a narrow page
    // rather than being cut.
    void titleIsAHeadline_data() {
        // Each row pairs a locale with a page width; the narrowest width goes with the Pashto row.
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        QTest::newRow("en 500") << testsupport::kEnUs << 500;
        QTest::newRow("fa 500") << testsupport::kFaAf << 500;
        QTest::newRow("ps 320") << testsupport::kPsAf << 320;
    }
    void titleIsAHeadline() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        ScreenNotRegistered page;
        page.resize(width, 700);
        page.show();
        // Lets layout run so the label geometry and heights below are final.
        QCoreApplication::processEvents();
        auto* title = page.findChild<QLabel*>("notRegisteredTitle");
        auto* message = page.findChild<QLabel*>("notRegisteredMessage");
        QVERIFY(title && message);
        const TextStyle& headline = getLightTheme().textTheme.headlineMedium;
        QCOMPARE(title->font().pixelSize(), headline.size);
        QCOMPARE(title->font().weight(), headline.weight);
        // Integer arithmetic: a 14 px message needs a title of at least 21 px.
        QVERIFY(title->font().pixelSize() >= message->font().pixelSize() * 3 / 2);
        // Both edges inside the page width, so the title is not cut at either side.
        QVERIFY(title->geometry().left() >= 0 && title->geometry().right() < width);
        // A height of at least heightForWidth at the label's own width means every wrapped line
        // fits.
        QVERIFY2(
            title->height() >= title->heightForWidth(title->width()),
            qPrintable(
                QStringLiteral("%1 < %2").arg(title->height()).arg(title->heightForWidth(title->width()))));
    }

    void screenshots_data() {
        testsupport::addShotColumns();
        QTest::addColumn<QString>("button");
        testsupport::addShotRow({"English", testsupport::kEnUs, 0, "en"}) << "Close";
        testsupport::addShotRow({"Dari", testsupport::kFaAf, 0, "fa"}) << QString::fromUtf8("بستن");
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, name);
        // The shot row's name doubles as the file-name suffix.
        const QString& suffix = name;
        QFETCH(QString, button);
        useLanguage(locale);
        // A new page for each width, so each shot starts from a fresh layout, named for example
        // "not_registered_en_900".
        for (int width : {900, 500}) {
            ScreenNotRegistered page;
            page.resize(width, 700);
            page.show();
            QCOMPARE(page.findChild<QPushButton*>("notRegisteredButton")->text(), button);
            QVERIFY(page.findChild<QLabel*>("notRegisteredTitle"));
            QVERIFY(page.findChild<QLabel*>("notRegisteredMessage"));
            QVERIFY(page.findChild<QLabel*>("notRegisteredIcon"));
            testsupport::saveScreenshot(&page, QStringLiteral("not_registered_%1_%2").arg(suffix).arg(width));
        }
        // The loading page is shot once per locale beside the not-registered page.
        ScreenLoading loading;
        loading.resize(900, 700);
        loading.show();
        QVERIFY(loading.findChild<QWidget*>("loadingProgress"));
        testsupport::saveScreenshot(&loading, "loading_" + suffix);
    }
};

QTEST_MAIN(TestScreenNotRegistered)
#include "test_screen_not_registered.moc"
