// The app's entry point: brings the app from a bare engine to its running view.
#include "config/settings.h"
#include "infrastructure/services/dio_config.h"
#include "infrastructure/services/prefs_service.h"
#include "infrastructure/services/push_core.h"
#include "infrastructure/services/secure_storage_service.h"
#include "presentation/app/app_provider.h"
#include "presentation/app/my_app.h"
#include "presentation/router/session_expiry.h"
#include "presentation/screens/auth/screen_auth.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/engine/app_entry.h>
#include <kit/core/http/plain_client.h>
#include <kit/core/l10n/localization.h>
#include <kit/core/support/detach.h>
#include <kit/core/support/dotenv.h>
#include <kit/core/support/phone_number.h>
#include <kit/core/support/system_chrome.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/engine/view.h>
#include <kit/gui/widgets/focus_ring.h>
#include <kit/gui/widgets/glyph.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFutureWatcher>
#include <QLocale>
#include <QSet>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace orvane {

namespace {

const kit::AppLocale kEnUs{QStringLiteral("en"), QStringLiteral("US")};
const kit::AppLocale kFaAf{QStringLiteral("fa"), QStringLiteral("AF")};
const kit::AppLocale kPsAf{QStringLiteral("ps"), QStringLiteral("AF")};

QCoro::Task<> firebaseMessagingBackgroundHandler(const QVariantMap&) {
    co_await PushCore::initializeApp(PushOptions::fromSettings());
}

kit::LocalizationConfig localizationConfig() {
    kit::LocalizationConfig config;
    config.supportedLocales = {kEnUs, kFaAf, kPsAf};
    config.startLocale = kFaAf;
    config.fallbackLocale = kFaAf;
    config.path = kit::assetPath(QStringLiteral("assets/localization"));
    config.saveLocale = true;
    config.useFallbackTranslations = false;
    config.useOnlyLangCode = false;
    return config;
}

// The first supported locale with the platform's language, else fa-AF. Printed only.
QString computedInitialLocale(const QLocale& system) {
    QString language = QLocale::languageToCode(system.language());
    if (language == QLatin1String("iw"))
        language = QStringLiteral("he");
    else if (language == QLatin1String("in"))
        language = QStringLiteral("id");
    for (const auto& locale : localizationConfig().supportedLocales) {
        if (locale.languageCode == language)
            return locale.tag();
    }
    return kFaAf.tag();
}

// Developer hook of the start-up benchmark: once the first widget of the given name (the sign-in
// page, the order list page, the order cards' viewport with a card in it) has been drawn on screen,
// say so with the time and quit. Printed on the loop turn after its paint, when its frame is
// flushed; a paint into an image while the window is hidden does not count.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QString name, QObject* parent)
        : QObject(parent)
        , name_(std::move(name)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || watched->objectName() != name_ || !onScreen(watched))
            return false;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, qApp, [name = name_] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("painted %s at %lld\n", qPrintable(name),
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    static bool onScreen(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const QWindow* handle = widget ? widget->window()->windowHandle() : nullptr;
        if (!handle || !handle->isExposed() || !widget->isVisible())
            return false;
        // An item view's viewport counts once it draws a row.
        const auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
        return !view || view->viewport() != widget || (view->model() && view->model()->rowCount() > 0);
    }
    QString name_;
};

// Set once the early read of the stored sign-in has its answer, or has failed. GUI thread only.
bool& signInReadAnswered() {
    static bool answered = false;
    return answered;
}

// Whether the vendor is signed in waits on the keychain daemon: its answer is asked for at the
// very start (just after the device id), so that it comes in while the rest starts. The store
// keeps it for the check, which joins the read if it is still under way; a failure is the check's
// to report. A stored token means no sign-in page at first: the picture decoded for it is let go.
QCoro::Task<> readSignInEarly() {
    try {
        const auto token = co_await SecureStorageService::instance().read(SecureStorageService::kAuthToken);
        signInReadAnswered() = true;
        if (token && !token->isEmpty()) {
            SignInPage::dropDecodedAhead();
            // The signed-in page draws glyphs; the sign-in page draws none.
            kit::prepareGlyphsInBackground();
        }
    } catch (const std::exception&) {
        signInReadAnswered() = true;
    }
}

// Every request to the service carries the device id, which the REST session reads from the
// keyring and the store then keeps: read at the first request, it held that request up by a
// second keyring dialogue while the first page was being built and drawn. It is read just before
// the stored sign-in instead: the keyring library runs one job at a time, and the second job, with
// the library and its session set up, adds about 2 ms. A failure is left to the session, whose own
// read asks again.
QCoro::Task<> readDeviceIdEarly() {
    try {
        co_await SecureStorageService::instance().read(SecureStorageService::kDeviceId);
    } catch (const std::exception&) {
    }
}

// Text laid out in each font warms its engines: Persian letters and digits, Latin letters and digits.
const QString& warmUpSample() {
    static const QString sample = QStringLiteral("\u0648\u0631\u0648\u062f \u06f1\u06f2\u06f3 +93 Az 07");
    return sample;
}

// The bundled fonts are added on a pool thread: the first addition sets up fontconfig, some 20 ms.
// Done on the main thread, that held up the keyring read too, whose answer takes several of its
// loop turns. The font database must not be used once the application is gone: a run that ends
// meanwhile waits for it.
QFuture<AppFontFiles> addAppFontsInBackground() {
    QFuture<AppFontFiles> adding = QtConcurrent::run(
        [folder = kit::assetPath(QStringLiteral("assets/fonts"))] { return addAppFontFiles(folder); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [adding] { QFuture<AppFontFiles>(adding).waitForFinished(); });
    return adding;
}

// The font engines of the bundled family in each weight the theme uses, for Persian and Latin
// text with digits, loaded on a pool thread while the start waits for the keyring: loaded by the
// first page's build instead, they were the better part of its time (the fallback fonts' look-up
// above all), signed in or out. The fonts must not be used once the application is gone: a run
// that ends meanwhile stops the loading and waits for it.
QFuture<void> warmUpFonts(const QString& family) {
    static std::atomic<bool> ending = false;
    const QFuture<void> warming = QtConcurrent::run([family] {
        const QString& sample = warmUpSample();
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
            if (ending)
                return;
            QFont font(family);
            font.setPixelSize(14);
            font.setWeight(weight);
            QTextLayout layout(sample, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
        }
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [warming] {
        ending = true;
        QFuture<void>(warming).waitForFinished();
    });
    return warming;
}

// One font's engines on this thread, then the next font's on the next loop turn.
void prepareFontEngines(std::shared_ptr<const QList<QFont>> fonts, qsizetype at) {
    if (signInReadAnswered() || at >= fonts->size())
        return;
    QTextLayout layout(warmUpSample(), fonts->at(at));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QTimer::singleShot(0, qApp, [fonts = std::move(fonts), at] { prepareFontEngines(fonts, at + 1); });
}

// Font engines belong to the thread that makes them, so those of the pool's warm-up serve only it.
// The first page's own are made on the main thread while it waits for the keyring, one font a loop
// turn so that the keyring read, whose answer takes several turns, goes on between them; once it
// has answered, the page's build makes the rest. They start once the pool's warm-up is done: the
// font database takes one thread at a time, and the main thread would wait there for the
// fallback look-ups in one block. The app font first, then the sign-in page's title and button
// fonts, then the other text styles.
void prepareFontEnginesWhileWaiting(const AppTheme& theme, const QFuture<void>& after) {
    const TextTheme& t = theme.textTheme;
    const TextStyle* order[] = {&t.bodyMedium,    &t.titleLarge,    &t.headlineMedium, &t.bodySmall,
                                &t.displayLarge,  &t.displayMedium, &t.displaySmall,   &t.headlineLarge,
                                &t.headlineSmall, &t.titleMedium,   &t.titleSmall,     &t.bodyLarge,
                                &t.labelLarge,    &t.labelMedium,   &t.labelSmall};
    auto fonts = std::make_shared<QList<QFont>>();
    QSet<QString> keys;
    for (const TextStyle* style : order) {
        const QFont font = style->font(theme.fontFamily);
        if (!keys.contains(font.key())) {
            keys.insert(font.key());
            fonts->append(font);
        }
    }
    auto* watcher = new QFutureWatcher<void>(qApp);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, qApp, [watcher, fonts] {
        watcher->deleteLater();
        prepareFontEngines(fonts, 0);
    });
    watcher->setFuture(after);
}

} // namespace

// Loads the asset ".env", then the localization layer.
void _setup() {
    kit::DotEnv::load(kit::assetPath(QStringLiteral(".env")));
    kit::Localization::instance().init(localizationConfig());
}

QCoro::Task<> startUp() {
    // 1. The UI bindings are the engine's view and the application object.
    if (!QCoreApplication::instance())
        throw std::runtime_error("no application object");
    // The sign-in page's picture decodes on a pool thread meanwhile, for a page the window's size.
    if (const kit::Engine* engine = kit::Engine::current(); engine && engine->view())
        SignInPage::decodeAhead(engine->view()->size(), engine->view()->devicePixelRatioF());
    QFuture<AppFontFiles> fonts = addAppFontsInBackground();
    kit::detach(readDeviceIdEarly());
    kit::detach(readSignInEarly());
    // The sign-in page's phone field needs the phone-number library; it gets ready meanwhile.
    kit::PhoneNumbers::prepareInBackground();
    // 2-3. Push core, then the background handler.
    co_await PushCore::initializeApp(PushOptions::fromSettings());
    PushMessaging::onBackgroundMessage(firebaseMessagingBackgroundHandler);
    // 4-5. Orientation and system bars.
    QList<kit::DeviceOrientation> orientations;
    orientations.append(kit::DeviceOrientation::PortraitUp);
    co_await kit::SystemChrome::setPreferredOrientations(orientations);
    kit::SystemChrome::setSystemUIOverlayStyle(kit::SystemUiOverlayStyle::transparentWithDarkIcons());
    // 6-7.
    _setup();
    PrefsService::instance().init();
    // 8-9. The shared REST client and the plain client for geocoding live for the whole run.
    auto& restClient = DioConfig::getInstance();
    installSessionExpiryHooks();
    auto* geocodingClient = new kit::http::PlainClient(QCoreApplication::instance());
    // 10.
    const QLocale system = QLocale::system();
    std::printf("System locale: %s\n", qPrintable(system.name()));
    std::printf("Computed initialLocale: %s\n", qPrintable(computedInitialLocale(system)));
    std::fflush(stdout);
    // The theme follows the language (its font family does), from the first frame on.
    // Waiting here lets the keyring read go on.
    const AppFontFiles fontFiles = co_await fonts;
    useAppFonts(fontFiles);
    const QFuture<void> warming = warmUpFonts(getLightTheme().fontFamily);
    applyTheme(getLightTheme());
    prepareFontEnginesWhileWaiting(getLightTheme(), warming);
    // Where Tab has put the keyboard focus shows, in the theme's primary colour.
    kit::FocusRing::install({getLightTheme().colorScheme.primary});
    QObject::connect(&kit::Localization::instance(), &kit::Localization::localeChanged,
                     QCoreApplication::instance(), [] { applyTheme(getLightTheme()); });
    if (const QString painted = qEnvironmentVariable("ORVANE_QUIT_AFTER_PAINTING"); !painted.isEmpty())
        qApp->installEventFilter(new FirstPaintWatch(painted, qApp));
    // 11.
    // A channel refused for an expired token renews it through the REST session's one renewal.
    const auto makeApp = [](QWidget* parent) {
        return new MyApp(parent, MyAppState::Services{.renewToken = DioConfig::_renewRefusedToken});
    };
    kit::runApp(new AppProvider(makeApp, restClient, *geocodingClient, kit::GeohashEncoder()));
}

// Started by the engine; nothing is drawn until the last step.
void main() {
    auto run = []() -> QCoro::Task<> {
        try {
            co_await startUp();
        } catch (const std::exception& e) {
            // Nothing would ever be shown: say why and end the program.
            std::fprintf(stderr, "Start-up failed: %s\n", e.what());
            std::fflush(stderr);
            QCoreApplication::exit(1);
        }
    };
    kit::detach(run());
}

} // namespace orvane

KIT_APP_ENTRY(main) {
    orvane::main();
}
