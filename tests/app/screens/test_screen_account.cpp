/*
 * Drives the settings page and the profile-update page inside a real window against a signed-in
 * service whose answers can be injected. It checks labels, tiles, keyboard order, language
 * switching, sign-out, account deletion and profile saving. Each test builds a Fixture, which
 * resets the service, points preferences at a temporary folder and provides the auth, user and
 * vendor cubits and a recording navigator to the window, so the screens find them by lookup.
 * Screens are opened into the window's column layout. Assertions then read widgets by object name,
 * the service's request log and the launcher channel's recorded arguments.
 */
#include "../services/manual_timer.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/gate.h"
#include "support/screen_probe.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/signed_in_service.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <config/settings.h>
#include <infrastructure/repositories/repo_auth_imp.h>
#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/prefs_service.h>
#include <infrastructure/services/socket_service.h>
#include <presentation/components/app_circle_avatar.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/plain_label.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/auth/user_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/profile/screen_profile_update.h>
#include <presentation/screens/settings/screen_settings.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/extensions/formatting.h>
#include <presentation/utils/url_launcher.h>

#include <kit/core/storage/secure_store.h>
#include <kit/core/support/file_selector.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>

using namespace orvane;

namespace {

// Paths are compared literally against the service's request log. The detail path is both read
// with GET and written with PATCH, so counts always name the method.
const QString kDetail = QStringLiteral("/api/account/user-detail/3/");
// Deletion is counted as a GET on this path, as deleteAccountAfterConfirming expects.
const QString kDelete = QStringLiteral("/api/account/delete-account/");

// Records each navigation as "go <location>" or "push <location>" instead of moving, so tests
// compare the list of calls; the payout tile gives "push /payout".
class FakeNavigator : public kit::Navigator {
public:
    void go(const QString& location) override { calls << QStringLiteral("go ") + location; }
    void push(const QString& location) override { calls << QStringLiteral("push ") + location; }
    QStringList calls;
};

// A secure store in memory whose deletes wait, while gate is set and closed, as a keyring's do.
class HeldStore : public kit::SecureStore {
public:
    // When set, both remove and removeAll wait on it before touching the inner store. Null lets
    // deletes run straight through.
    testsupport::Gate* gate = nullptr;
    int calls = 0; // deletes, one by one or all at once

    // Reads and writes pass straight to the in-memory store without waiting, so only deletes can
    // be held.
    QCoro::Task<std::optional<QString>> read(QString key) override { return inner_.read(key); }
    QCoro::Task<> write(QString key, QString value) override { return inner_.write(key, value); }
    // Counts before waiting, so a delete held at the gate is already counted while it is blocked.
    QCoro::Task<> remove(QString key) override {
        ++calls;
        if (testsupport::Gate* held = gate)
            co_await held->wait();
        co_await inner_.remove(key);
    }
    // Same order as remove: count, wait if gated, then clear the inner store.
    QCoro::Task<> removeAll() override {
        ++calls;
        if (testsupport::Gate* held = gate)
            co_await held->wait();
        co_await inner_.removeAll();
    }

private:
    // Holds the actual values; the wrapper adds only counting and holding.
    kit::MemorySecureStore inner_;
};

// The account holders over the stand-in's repositories, in a window with a recording navigator.
struct Fixture {
    // Owned by the test class and reused by every fixture; the constructor resets it before the
    // repositories take its client.
    testsupport::SignedInService& stand;
    testsupport::FakeChannels channels;
    // Preferences are pointed at this temporary folder, so a stored language code lasts only as
    // long as the fixture.
    QTemporaryDir prefsDir;
    std::unique_ptr<RepoAuthImp> authRepo;
    std::unique_ptr<RepoVendorImpl> vendorRepo;
    // Non-owning pointer to the timer handed to the socket, kept so signOut can check that no
    // reconnect is pending.
    ManualTimer* reconnects = nullptr;
    std::unique_ptr<SocketService> socket;
    // Set only when the navigator factory runs; the constructor forces that with a lookup, so
    // tests can read calls after any tap.
    FakeNavigator* navigator = nullptr;
    QWidget window;
    // Looks inside window for snack bars and modal dialogs.
    testsupport::ScreenProbe probe{&window};

    explicit Fixture(testsupport::SignedInService& service, int width = 900)
        : stand(service) {
        stand.reset();
        // Preferences must point at the temporary folder before init reads them.
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        // The auth repository takes the shared secure storage, the same instance tests read tokens
        // from directly.
        authRepo = std::make_unique<RepoAuthImp>(stand.client(), LoggerService::instance(),
                                                 SecureStorageService::instance());
        vendorRepo = std::make_unique<RepoVendorImpl>(stand.client(), LoggerService::instance());
        // The raw pointer is taken before ownership moves into the socket.
        auto timer = std::make_unique<ManualTimer>();
        reconnects = timer.get();
        socket = std::make_unique<SocketService>(std::move(timer));
        // The factories capture this and dereference authRepo, vendorRepo and socket, which are
        // members declared before window.
        kit::provide<AuthCubit>(
            &window, [this](QWidget*) { return std::make_unique<AuthCubit>(*authRepo, socket.get()); });
        kit::provide<UserCubit>(&window, [this](QWidget*) { return std::make_unique<UserCubit>(*authRepo); });
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(*vendorRepo); });
        kit::provide<kit::Navigator>(&window, [this](QWidget*) {
            auto fake = std::make_unique<FakeNavigator>();
            navigator = fake.get();
            return fake;
        });
        // The lookup runs the navigator factory now, so navigator is set before any tap.
        kit::lookup<kit::Navigator>(&window);
        // Every "launch" call on the launcher channel is answered with true, so link tiles succeed
        // and their arguments are recorded for launched().
        channels.answer(UrlLauncher::kChannel, QStringLiteral("launch"), true);
        // The window owns this layout; open() adds screens to it.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The width is a parameter so layout limits can be checked at both 900 and 500 pixels.
        window.resize(width, 760);
    }
    ~Fixture() {
        // The holders go before the channel they use.
        delete window.layout();
        // Only direct children are deleted here; their own children go with them.
        for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
    }
    AuthCubit& auth() { return kit::lookup<AuthCubit>(&window); }
    UserCubit& user() { return kit::lookup<UserCubit>(&window); }
    // Screens stack in the column. Events are processed once so first loads start, but answers may
    // still be pending, hence the QTRY checks after open.
    template <typename Screen> Screen* open() {
        auto* screen = new Screen(&window);
        window.layout()->addWidget(screen);
        window.show();
        QCoreApplication::processEvents();
        return screen;
    }
    QString label(const char* name) const {
        auto* l = window.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    void tap(const char* tile) {
        auto* widget = window.findChild<QWidget*>(QLatin1String(tile));
        QVERIFY2(widget, tile);
        // Clicks 20 pixels in from the left edge, halfway down, then processes events so the tap's
        // effects start before the caller checks.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, widget->height() / 2));
        QCoreApplication::processEvents();
    }
    // One URL per launcher call, in call order, taken from the "url" key of each recorded argument
    // map.
    QStringList launched() const {
        QStringList urls;
        for (const QVariant& args : channels.arguments)
            urls << args.toMap().value(QStringLiteral("url")).toString();
        return urls;
    }
    int requests(const QString& method, const QString& path) const {
        return testsupport::ScreenProbe::requests(stand.service, method, path);
    }
    // The last form sent to path as name=value (files as name=<filename>); reads of it in between
    // are passed over.
    QStringList lastForm(const QString& path) const {
        // With a log of PATCH then GET, the trailing GET is dropped and the PATCH form is read.
        // With only GETs the list empties and "<nothing sent>" comes back.
        auto lines = stand.service.requestsTo(path);
        while (!lines.isEmpty() && lines.last()[QStringLiteral("method")].toString() == QLatin1String("GET"))
            lines.removeLast();
        QStringList out;
        if (lines.isEmpty())
            return {QStringLiteral("<nothing sent>")};
        // A file part shows as name=<filename>, so a picked me.png reads profile.picture=<me.png>.
        for (const auto& value : lines.last()[QStringLiteral("form")].toArray()) {
            const QJsonObject part = value.toObject();
            out << part["name"].toString() + "=" +
                       (part.contains("filename") ? "<" + part["filename"].toString() + ">"
                                                  : part["value"].toString());
        }
        return out;
    }
};

} // namespace

// One service and one temporary folder serve all tests; each test builds its own Fixture on the
// shared service.
class TestScreenAccount : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::SignedInService stand;
    // Holds the images written for the picture picker.
    QTemporaryDir files;

private slots:
    void initTestCase() {
        startWithFonts(stand);
        // The asset keys are relative to the bundle's assets folder when no engine runs.
        QVERIFY(QDir::setCurrent(testsupport::bundleDir() + QStringLiteral("/data/assets")));
    }
    // Every test starts in US English; tests that need another language switch before building
    // their fixture.
    void init() { useLanguage(testsupport::kEnUs); }

    // Only digits survive: "+93 700 000 099" keeps 93700000099, and a number with no digit gives
    // an empty string.
    void supportDigits_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("digits");
        QTest::newRow("plus and blanks") << "+93 700 000 099"
                                         << "93700000099";
        QTest::newRow("dashes") << "0700-000-099"
                                << "0700000099";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("no digits") << "+ call us"
                                   << "";
    }
    void supportDigits() {
        QFETCH(QString, number);
        QFETCH(QString, digits);
        QCOMPARE(ScreenSettings::supportDigits(number), digits);
    }

    // The owner's name from the service: as typed, without direction controls, never wider than
    // the page (a name without a blank ends in "…" on its one line).
    void userNameShowsAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("width");
        // Rich-text markup must appear literally, not as bold or coloured text.
        const QString markup = QStringLiteral("<b>Zia</b> <font size=7 color=red>PAID</font>");
        QTest::newRow("markup") << markup << markup << 900;
        QTest::newRow("override") << "\u202Eaiz dam\u202Chda"
                                  << "aiz damhda" << 900;
        // Twelve repetitions of an 11-letter word make one 132-letter word with no break point,
        // too wide for 500 pixels.
        const QString long_ = QStringLiteral("Abdulrahman").repeated(12);
        QTest::newRow("no blank") << long_ << long_ << 500;
    }
    void userNameShowsAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, width);
        Fixture f(stand, width);
        // The detail answer is injected before the page opens, so its first load reads this name.
        stand.inject(200, kDetail,
                     QJsonObject{{"id", 3},
                                 {"name", name},
                                 {"phone_number", "+93700000001"},
                                 {"created_date", "2025-01-15T09:30:00Z"},
                                 {"profile", QJsonObject{{"picture", QJsonValue::Null}, {"city", "Kabul"}}}});
        f.open<ScreenSettings>();
        QTRY_COMPARE(f.label("settingsUserName"), typed);
        auto* label = f.window.findChild<QLabel*>("settingsUserName");
        // Plain text format is what keeps the markup row from rendering.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(f.window.width(), width);
        // The label's rectangle in window coordinates must lie inside 0 to width minus one.
        const QRect at(label->mapTo(&f.window, QPoint(0, 0)), label->size());
        QVERIFY2(at.left() >= 0 && at.right() < width, qPrintable(QString::number(at.right())));
        // Whole or cut with "…", never clipped.
        auto* plain = qobject_cast<PlainLabel*>(label);
        // PlainLabel may draw an elided form, so the width is measured on what is drawn, not the
        // full text.
        const QString drawn = plain ? plain->shownText() : label->text();
        QVERIFY2(label->fontMetrics().horizontalAdvance(drawn) <= label->contentsRect().width(),
                 qPrintable(drawn));
    }

    void profileCardAndTiles() {
        Fixture f(stand);
        f.open<ScreenSettings>();
        QTRY_COMPARE(f.label("settingsUserName"), "Demo Vendor");
        // The service's creation time is parsed as UTC and shown in local time through the same
        // formatter the page uses.
        const QDateTime created = QDateTime::fromString("2025-01-15T09:30:00Z", Qt::ISODate).toLocalTime();
        QCOMPARE(f.label("settingsMemberSince"),
                 AppStrings::profileMemberSince(Formatting::toReadableString2(created)));
        QVERIFY(f.window.findChild<QWidget*>("settingsSupportChatTile")->isVisible());
        f.tap("settingsSupportChatTile");
        f.tap("settingsHelpTile");
        f.tap("settingsAboutTile");
        // Support chat opens the chat link followed by the support number's digits; help and about
        // open pages of the maker site.
        QTRY_COMPARE(f.launched(), (QStringList{settings::chatLinkUrl() + "/93700000099",
                                                settings::makerSiteUrl() + "/support",
                                                settings::makerSiteUrl() + "/about"}));
        f.tap("settingsPayoutTile");
        // Payout navigates with push, not go.
        QCOMPARE(f.navigator->calls, QStringList{"push /payout"});
        // The language tile itself does nothing.
        f.tap("settingsLanguageTile");
        QCOMPARE(f.requests("PATCH", kDetail), 0);
        // Loaded once: a second page asks for nothing more.
        f.open<ScreenSettings>();
        // The second page shares the window's user cubit, so the detail GET count stays at one.
        QCOMPARE(f.requests("GET", kDetail), 1);
    }

    // Tab walks the tiles in reading order (the language drop-down inside its tile), and Space or
    // Enter on a tile does what its tap does; in both directions of writing.
    void tilesByKeyboard_data() {
        // One left-to-right and one right-to-left locale.
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
    }
    void tilesByKeyboard() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f(stand);
        f.open<ScreenSettings>();
        QTRY_VERIFY(f.window.findChild<QWidget*>("settingsSupportChatTile")->isVisible());
        // Key clicks move focus only in an active window.
        QVERIFY(testsupport::showActive(&f.window));
        const QStringList tiles{"settingsPayoutTile", "settingsHelpTile",    "settingsSupportChatTile",
                                "settingsAboutTile",  "settingsSignOutTile", "settingsDeleteAccountTile"};
        auto* first = f.window.findChild<QWidget*>("settingsPayoutTile");
        first->setFocus(Qt::TabFocusReason);
        QStringList reached;
        QList<int> tops;
        // At most 12 Tab presses. Focus stops that are not listed tiles, such as the language
        // drop-down, are stepped past without recording, and a tile reached twice is recorded
        // once.
        for (int i = 0; i < 12 && reached.size() < tiles.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (tiles.contains(focused->objectName()) && !reached.contains(focused->objectName())) {
                reached.append(focused->objectName());
                // Sorted tops mean the focus order runs down the page in either writing direction.
                tops.append(focused->mapTo(&f.window, QPoint(0, 0)).y());
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(reached, tiles);
        QVERIFY(std::is_sorted(tops.cbegin(), tops.cend()));
        auto* payout = f.window.findChild<QWidget*>("settingsPayoutTile");
        payout->setFocus(Qt::TabFocusReason);
        // Space and Return each trigger one push, so the two presses leave two entries.
        QTest::keyClick(payout, Qt::Key_Space);
        QCOMPARE(f.navigator->calls, QStringList{"push /payout"});
        QTest::keyClick(payout, Qt::Key_Return);
        QCOMPARE(f.navigator->calls, (QStringList{"push /payout", "push /payout"}));
    }

    void withoutAUser() {
        Fixture f(stand);
        // The detail load fails, so the page has no user to show.
        stand.inject(500, kDetail);
        f.open<ScreenSettings>();
        QTRY_VERIFY(!f.user().state().error.isEmpty());
        QCOMPARE(f.label("settingsUserName"), AppStrings::profileGuestUser());
        QCOMPARE(f.label("settingsMemberSince"), AppStrings::profileMemberSince(QString()));
        // Support chat is hidden when there is no user.
        QVERIFY(!f.window.findChild<QWidget*>("settingsSupportChatTile")->isVisible());
        auto* avatar = f.window.findChild<QWidget*>("settingsAvatar");
        QVERIFY(avatar);
        // The avatar shows the letter "E" in its label.
        QVERIFY(avatar->findChild<QLabel*>() && avatar->findChild<QLabel*>()->text() == "E");
    }

    // To English and back: the service takes each, the choice is stored, the texts follow.
    void languageChange() {
        useLanguage(testsupport::kFaAf);
        Fixture f(stand);
        auto* screen = f.open<ScreenSettings>();
        auto* language = f.window.findChild<QComboBox*>("settingsLanguage");
        QCOMPARE(language->currentData().toString(), "fa");
        // The language in use: nothing happens.
        testsupport::await(screen->changeLanguage("fa"));
        QCOMPARE(f.requests("PATCH", kDetail), 0);

        // Index 0 is English. activated is what a user's choice emits, and it sends one PATCH
        // carrying the code.
        emit language->activated(0);
        QTRY_COMPARE(kit::Localization::instance().locale(), testsupport::kEnUs);
        QCOMPARE(f.requests("PATCH", kDetail), 1);
        QCOMPARE(f.lastForm(kDetail), QStringList{"profile.pf_lang=en"});
        QCOMPARE(PrefsService::instance().getString(PrefsService::kLanguageCode),
                 std::optional<QString>("en"));
        QCOMPARE(AppStrings::settings(), "Settings");

        // Back to fa through the method; each real change costs one PATCH, making two.
        testsupport::await(screen->changeLanguage("fa"));
        QCOMPARE(kit::Localization::instance().locale(), testsupport::kFaAf);
        QCOMPARE(PrefsService::instance().getString(PrefsService::kLanguageCode),
                 std::optional<QString>("fa"));
        QCOMPARE(f.requests("PATCH", kDetail), 2);
        // Texts follow the loaded translation, which differs from the English word.
        QCOMPARE(AppStrings::settings(), kit::Localization::instance().tr(QStringLiteral("settings")));
        QVERIFY(AppStrings::settings() != "Settings");

        // Refused by the service: nothing changes here, the reason shows.
        stand.inject(500, kDetail);
        // The injected 500 refuses "ps", so the locale, the stored code and the drop-down all stay
        // at fa.
        testsupport::await(screen->changeLanguage("ps"));
        QCOMPARE(kit::Localization::instance().locale(), testsupport::kFaAf);
        QCOMPARE(PrefsService::instance().getString(PrefsService::kLanguageCode),
                 std::optional<QString>("fa"));
        QTRY_COMPARE(f.probe.snackBar(), AppStrings::errorLanguageChangeFailed());
        QCOMPARE(language->currentData().toString(), "fa");
        // A code of no language of the list does nothing.
        testsupport::await(screen->changeLanguage("de"));
        // Still three: en, fa and the refused ps; "de" sends nothing.
        QCOMPARE(f.requests("PATCH", kDetail), 3);
    }

    // Only a choice from the open list changes the language: the wheel and the keys that step
    // through the entries leave it, and the window, as they are.
    void languageOnlyFromTheOpenList() {
        Fixture f(stand);
        f.open<ScreenSettings>();
        QVERIFY(testsupport::showActive(&f.window));
        auto* language = f.window.findChild<QComboBox*>("settingsLanguage");
        language->setFocus(Qt::TabFocusReason);
        const QPointF at(language->width() / 2.0, language->height() / 2.0);
        // Two wheel notches down and one up; a plain combo box steps its selection on each.
        for (int delta : {-120, -120, 120}) {
            QWheelEvent wheel(at, language->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(language, &wheel);
        }
        // Each key is followed by hidePopup in case the key opened the list.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up}) {
            QTest::keyClick(language, key);
            language->hidePopup();
        }
        // A typed first letter would select by keyboard search in a plain combo box.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                         QStringLiteral("د")); // an entry's first
        QApplication::sendEvent(language, &letter);
        QCoreApplication::processEvents();
        QCOMPARE(language->currentData().toString(), "en");
        QCOMPARE(f.requests("PATCH", kDetail), 0);
        QCOMPARE(kit::Localization::instance().locale(), testsupport::kEnUs);

        // Choosing fa from the open list with Return is the one path that changes the language,
        // with one PATCH.
        language->showPopup();
        QAbstractItemView* list = language->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(language->findData("fa"), 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(kit::Localization::instance().locale(), testsupport::kFaAf);
        QCOMPARE(f.requests("PATCH", kDetail), 1);
    }

    // Signed out: the tokens go, the channel closes and the holders are reset.
    void signOut() {
        Fixture f(stand);
        // The signed-in service starts with an access token in secure storage; it also builds the
        // realtime address from it.
        const auto token =
            testsupport::await(SecureStorageService::instance().read(SecureStorageService::kAuthToken));
        QVERIFY(token);
        // The socket is connected to that token's address so sign-out can be seen closing it.
        QVERIFY(testsupport::await(f.socket->connect(stand.service.realtimeUrl(*token))));
        testsupport::await(f.auth().checkSignin());
        QTRY_VERIFY(f.auth().state().isAuthenticated);
        f.open<ScreenSettings>();
        QTRY_COMPARE(f.label("settingsUserName"), "Demo Vendor");
        f.tap("settingsSignOutTile");
        QTRY_VERIFY(!f.auth().state().isAuthenticated);
        QTRY_COMPARE(f.auth().state().status, AuthStatus::succeeded);
        // After sign-out the socket is neither connected nor scheduled to reconnect.
        QVERIFY(!f.socket->isConnectedTo(stand.service.realtimeUrl(*token)));
        QVERIFY(!f.reconnects->isActive());
        QVERIFY(!testsupport::await(SecureStorageService::instance().read(SecureStorageService::kAuthToken)));
        QVERIFY(!f.user().state().currentUser);
        QTRY_COMPARE(f.label("settingsUserName"), AppStrings::profileGuestUser());
    }

    // A second tap while a sign-out runs does nothing, and the page may go meanwhile (a tap on the
    // side bar): the sign-out still resets the holders and ends signed out.
    void signOutOnceWhileThePageGoes() {
        Fixture f(stand);
        auto& service = SecureStorageService::instance();
        // Both tokens are read before swapping stores, since the new HeldStore starts empty.
        const auto access = testsupport::await(service.read(SecureStorageService::kAuthToken));
        const auto refresh = testsupport::await(service.read(SecureStorageService::kRefreshToken));
        QVERIFY(access && refresh);
        auto held = std::make_unique<HeldStore>();
        HeldStore* store = held.get();
        // From here secure storage reads, writes and deletes go through HeldStore.
        service.setStore(std::move(held));
        // Writes both tokens back and checks sign-in, so the same sign-in can run twice.
        const auto signIn = [&] {
            testsupport::await(service.write(SecureStorageService::kAuthToken, *access));
            testsupport::await(service.write(SecureStorageService::kRefreshToken, *refresh));
            testsupport::await(f.auth().checkSignin());
            QTRY_VERIFY(f.auth().state().isAuthenticated);
        };
        signIn();
        auto* screen = f.open<ScreenSettings>();
        QTRY_COMPARE(f.label("settingsUserName"), "Demo Vendor");
        // One sign-out alone, to know what one does.
        f.tap("settingsSignOutTile");
        QTRY_VERIFY(!f.auth().state().isAuthenticated);
        // The number of deletes one full sign-out makes, the baseline for the held run.
        const int oneSignOut = store->calls;
        QVERIFY(oneSignOut > 0);

        signIn();
        // The user is fetched so the held sign-out has one to clear.
        testsupport::await(f.user().fetchUser());
        QVERIFY(f.user().state().currentUser);
        testsupport::Gate keyring;
        // With the gate closed, the next sign-out stops inside its first delete.
        store->gate = &keyring;
        store->calls = 0;
        f.tap("settingsSignOutTile");
        // The sign-out is waiting at the keyring before the second tap.
        QVERIFY(keyring.isWaited());
        f.tap("settingsSignOutTile");
        // The page is deleted while the sign-out is suspended at the gate.
        delete screen;
        keyring.open();
        QTRY_VERIFY(!f.auth().state().isAuthenticated);
        // Equal counts show that the second tap started no second sign-out.
        QCOMPARE(store->calls, oneSignOut);
        QVERIFY(!f.user().state().currentUser);
        // Cleared before keyring goes out of scope, since the store outlives this test.
        store->gate = nullptr;
    }

    // The way out points the way the text reads: mirrored in right to left.
    void signOutIconFollowsTheReading() {
        // Builds a fresh fixture per locale and returns the first label pixmap inside the sign-out
        // tile.
        const auto icon = [this](const kit::AppLocale& locale) {
            useLanguage(locale);
            Fixture f(stand);
            f.open<ScreenSettings>();
            for (auto* label : f.window.findChild<QWidget*>("settingsSignOutTile")->findChildren<QLabel*>())
                if (!label->pixmap().isNull())
                    return label->pixmap().toImage();
            return QImage();
        };
        const QImage leftToRight = icon(testsupport::kEnUs);
        const QImage rightToLeft = icon(testsupport::kFaAf);
        QVERIFY(!leftToRight.isNull());
        QVERIFY(rightToLeft != leftToRight);
        // The right-to-left icon must be exactly the left-to-right one flipped horizontally.
        QCOMPARE(rightToLeft, leftToRight.mirrored(true, false));
    }

    void deleteAccountAfterConfirming() {
        Fixture f(stand);
        testsupport::await(f.auth().checkSignin());
        QTRY_VERIFY(f.auth().state().isAuthenticated);
        f.open<ScreenSettings>();
        f.tap("settingsDeleteAccountTile");
        QTRY_VERIFY(f.probe.modal());
        QCOMPARE(f.probe.modalText("dialogTitle"),
                 kit::Localization::instance().tr(QStringLiteral("delete_account_confirm_title")));
        // Cancel, and below Escape, close the dialog without any request or sign-out.
        QVERIFY(f.probe.press("cancelButton"));
        QVERIFY(!f.probe.modal());
        f.tap("settingsDeleteAccountTile");
        QTRY_VERIFY(f.probe.modal());
        QTest::keyClick(f.probe.modal(), Qt::Key_Escape);
        QTRY_VERIFY(!f.probe.modal());
        QCOMPARE(f.requests("GET", kDelete), 0);
        QVERIFY(f.auth().state().isAuthenticated);

        f.tap("settingsDeleteAccountTile");
        QTRY_VERIFY(f.probe.modal());
        // Only confirm sends the delete request and then signs out.
        QVERIFY(f.probe.press("confirmButton"));
        QTRY_COMPARE(f.requests("GET", kDelete), 1);
        QTRY_VERIFY(!f.auth().state().isAuthenticated);
    }

    void nameCheck_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // Empty gets the enter message and fewer than 3 characters the length message. Three
        // blanks pass, so the length is counted on the untrimmed text.
        QTest::newRow("empty") << ""
                               << "Please enter your full name";
        QTest::newRow("two") << "Ab"
                             << "Name must be at least 3 characters long";
        QTest::newRow("three") << "Abe"
                               << "";
        QTest::newRow("blanks count") << "   "
                                      << "";
    }
    void nameCheck() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        // No error comes back as an empty optional, compared here as an empty string.
        QCOMPARE(ScreenProfileUpdate::_nameValidator(name).value_or(QString()), error);
    }

    // Only what was changed goes to the service; a cleared picture is no change.
    void profileUpdateSendsWhatChanged() {
        Fixture f(stand);
        testsupport::await(f.auth().checkSignin());
        testsupport::await(f.auth().fetchUser());
        QVERIFY(f.auth().state().currentUser);
        auto* screen = f.open<ScreenProfileUpdate>();
        const auto text = [&f](const char* field) {
            return f.window.findChild<AppTextField*>(QLatin1String(field))->text();
        };
        QCOMPARE(text("profileNameField"), "Demo Vendor");
        QCOMPARE(text("profilePhoneField"), "+93700000001");
        QCOMPARE(text("profileAddressField"), "Shahr-e Naw, Kabul");
        // The phone number can be seen but not edited.
        QVERIFY(f.window.findChild<AppTextField*>("profilePhoneField")->lineEdit()->isReadOnly());

        // Untouched: neither a name nor a picture.
        screen->_saveProfile();
        QTRY_COMPARE(f.requests("PATCH", kDetail), 1);
        QCOMPARE(f.lastForm(kDetail), QStringList());

        // Too short: refused under the field, nothing sent.
        QLineEdit* name = f.window.findChild<AppTextField*>("profileNameField")->lineEdit();
        name->clear();
        QTest::keyClicks(name, "Ab");
        // This save is refused by the check, so the PATCH count stays at one until the next save.
        screen->_saveProfile();
        QCOMPARE(f.window.findChild<AppTextField*>("profileNameField")->errorText(),
                 "Name must be at least 3 characters long");

        // A picture picked and then cleared: the new name only.
        const QString picture = files.filePath("me.png");
        QVERIFY(QImage(16, 16, QImage::Format_RGB32).save(picture));
        // The file picker channel answers with the image path, so an avatar tap picks it.
        f.channels.answer(kit::FileSelector::kChannel, QStringLiteral("openFile"), QStringList{picture});
        testsupport::await(screen->avatar()->tap());
        QVERIFY(screen->avatar()->hasPicture());
        // A second tap on a held picture clears it.
        testsupport::await(screen->avatar()->tap());
        QVERIFY(!screen->avatar()->hasPicture());
        // Appended to the "Ab" left in the field, giving "Abdul Rahim".
        QTest::keyClicks(name, "dul Rahim");
        // Waits for the auth cubit to settle before saving again.
        QTRY_COMPARE(f.auth().state().status, AuthStatus::succeeded);
        screen->_saveProfile();
        QTRY_COMPARE(f.requests("PATCH", kDetail), 2);
        QCOMPARE(f.lastForm(kDetail), QStringList{"name=Abdul Rahim"});

        // A picture picked and kept goes along.
        testsupport::await(screen->avatar()->tap());
        QTRY_COMPARE(f.auth().state().status, AuthStatus::succeeded);
        screen->_saveProfile();
        QTRY_COMPARE(f.requests("PATCH", kDetail), 3);
        QCOMPARE(f.lastForm(kDetail), (QStringList{"name=Abdul Rahim", "profile.picture=<me.png>"}));
    }

    // Opened with no account held, the page loads it and fills the fields when it comes.
    void profileLoadsTheAccountOnOpening() {
        Fixture f(stand);
        testsupport::await(f.auth().checkSignin());
        // Signed in, but with no user held yet.
        QVERIFY(!f.auth().state().currentUser);
        f.open<ScreenProfileUpdate>();
        const auto text = [&f](const char* field) {
            return f.window.findChild<AppTextField*>(QLatin1String(field))->text();
        };
        QTRY_COMPARE(text("profileNameField"), "Demo Vendor");
        QCOMPARE(text("profilePhoneField"), "+93700000001");
        QCOMPARE(text("profileAddressField"), "Shahr-e Naw, Kabul");
        // Exactly one load, made by the page itself.
        QCOMPARE(f.requests("GET", kDetail), 1);
    }

    // The account does not come: the fields stay empty, and a new picture alone still goes, since
    // the untouched name is neither sent nor checked.
    void profileWithoutAUser() {
        Fixture f(stand);
        stand.inject(500, kDetail);
        auto* screen = f.open<ScreenProfileUpdate>();
        QTRY_COMPARE(f.auth().state().status, AuthStatus::failedFetchUser);
        // The phone field keeps its "+93" start when no account fills it.
        QCOMPARE(f.window.findChild<AppTextField*>("profilePhoneField")->text(), "+93");
        QCOMPARE(f.window.findChild<AppTextField*>("profileNameField")->text(), QString());
        QCOMPARE(f.window.findChild<AppTextField*>("profileAddressField")->text(), QString());

        const QString picture = files.filePath("alone.png");
        QVERIFY(QImage(16, 16, QImage::Format_RGB32).save(picture));
        f.channels.answer(kit::FileSelector::kChannel, QStringLiteral("openFile"), QStringList{picture});
        testsupport::await(screen->avatar()->tap());
        QVERIFY(screen->avatar()->hasPicture());
        screen->_saveProfile();
        // The empty, untouched name is not checked, so no error shows.
        QCOMPARE(f.window.findChild<AppTextField*>("profileNameField")->errorText(), QString());
        QTRY_COMPARE(f.requests("PATCH", kDetail), 1);
        QCOMPARE(f.lastForm(kDetail), QStringList{"profile.picture=<alone.png>"});
    }

    // Each row gives a name, a locale and a width; fa is shot at both 900 and 500.
    void screenshots_data() {
        testsupport::addShotRows({{"en", testsupport::kEnUs, 900},
                                  {"fa", testsupport::kFaAf, 900},
                                  {"fa 500", testsupport::kFaAf, 500}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        // Gives suffixes such as "en_900" or "fa_500" for the saved file names.
        const QString suffix = QStringLiteral("%1_%2").arg(locale.languageCode).arg(width);
        {
            // Each fixture lives in its own block, so the first is torn down before the second
            // resets the service.
            Fixture f(stand, width);
            f.open<ScreenSettings>();
            QTRY_COMPARE(f.label("settingsUserName"), "Demo Vendor");
            testsupport::saveScreenshot(&f.window, "settings_" + suffix);
        }
        {
            Fixture f(stand, width);
            // The profile page is shot with a held user, so sign-in and fetch run first.
            testsupport::await(f.auth().checkSignin());
            testsupport::await(f.auth().fetchUser());
            f.open<ScreenProfileUpdate>();
            testsupport::saveScreenshot(&f.window, "profile_update_" + suffix);
        }
    }
};

// Creates the application the widget tests need and runs every private slot of the class.
QTEST_MAIN(TestScreenAccount)
#include "test_screen_account.moc"
