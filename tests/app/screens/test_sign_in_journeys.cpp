/*
 * End-to-end sign-in journeys driven against a fake service process. Each test builds a
 * StandInRoot whose holders sit on real repositories over one REST session, then types a phone and
 * code into the auth screens and follows the router as it is rebuilt on sign-in. initTestCase
 * starts the service once, points geocoding at it, and sets the language preference. init resets
 * the service, installs an in-memory secure store, and marks the log before each journey. The
 * checks read the service's request log for paths, forms and bodies, in the order they were sent.
 */
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/fake_repo_order.h"
#include "support/fake_service_process.h"
#include "support/screen_test.h"
#include "support/sign_in_screens.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_auth_imp.h>
#include <infrastructure/repositories/repo_map_impl.h>
#include <infrastructure/repositories/repo_order_impl.h>
#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/prefs_service.h>
#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/secure_storage_service.h>
#include <presentation/components/app_phone_field.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/order/order_list_model.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/router/route_manager.h>
#include <presentation/screens/home/screen_home.h>
#include <presentation/screens/register_restaurant/register_steps.h>
#include <presentation/screens/register_restaurant/screen_register_restaurant.h>
#include <presentation/themes/app_fonts.h>

#include <kit/core/storage/secure_store.h>
#include <kit/core/support/dotenv.h>
#include <kit/core/support/file_selector.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/otp_boxes.h>
#include <kit/gui/widgets/phone_input.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;
using namespace std::chrono_literals;
using testsupport::visibleChild;

namespace {

const QString kDemoPhone = QStringLiteral("700000001"); // the fixture's vendor, +93 first
const QString kNewPhone = QStringLiteral("700000150");
const QString kCode = QStringLiteral("123456"); // the fixture's "otp_code"

// The REST session and the repositories over it. As in the app they live for the whole run: a
// request still under way when a journey ends comes back to them later.
struct Services {
    // The session shares its client with every repository except the map one.
    RestSession session;
    // A separate plain client for geocoding, so those requests skip the session's interceptors.
    kit::http::PlainClient geocoding;
    RepoAuthImp authRepo;
    RepoVendorImpl vendorRepo;
    RepoOrderImpl orderRepo;
    RepoMapImpl mapRepo;

    // A 5-second timeout applies to each request over the session, and the session reads the
    // secure storage service.
    explicit Services(const QString& baseUrl)
        : session(kit::http::ClientOptions{baseUrl, 5s}, SecureStorageService::instance())
        , authRepo(session.client(), LoggerService::instance(), SecureStorageService::instance())
        , vendorRepo(session.client(), LoggerService::instance())
        , orderRepo(session.client(), LoggerService::instance())
        , mapRepo(geocoding) {
        // Interceptors are installed after every repository is built over the session's client.
        session.installInterceptors();
    }
};

// What the root view does for these journeys, until it lands: the holders at the top, and the
// router built anew, signed in or out, whenever the sign-in state's flag turns.
struct StandInRoot {
    testsupport::FakeServiceProcess& service;
    testsupport::FakeChannels channels;
    Services& services;
    RepoAuthImp& authRepo;
    RepoVendorImpl& vendorRepo;
    RepoOrderImpl& orderRepo;
    RepoMapImpl& mapRepo;
    QWidget window;
    std::unique_ptr<RouteManager> routes;
    // A guarded pointer, so it turns null once the old view is deleted; build() and the destructor
    // check it.
    QPointer<kit::RouterView> view;
    // The sign-in flag the current view was built for; the auth listener compares against it.
    bool signedIn = false;

    explicit StandInRoot(testsupport::FakeServiceProcess& s)
        : service(s)
        , services(*new Services(s.baseUrl()))
        , authRepo(services.authRepo)
        , vendorRepo(services.vendorRepo)
        , orderRepo(services.orderRepo)
        , mapRepo(services.mapRepo) {
        kit::provide<AuthCubit>(&window, [this](QWidget*) { return std::make_unique<AuthCubit>(authRepo); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(mapRepo); });
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(vendorRepo); });
        // The order holder gets a fake realtime channel, so no socket traffic is needed.
        kit::provide<OrderCubit>(&window, [this](QWidget*) {
            return std::make_unique<OrderCubit>(orderRepo, std::make_unique<testsupport::FakeOrderChannel>());
        });
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.resize(1100, 800);
        // A rebuild is queued for the next event loop turn only when the auth flag differs from
        // the built one. The queued call reads the flag again, so the rebuild happens outside the
        // state delivery.
        kit::bindListener(auth(), &window, [this](const AuthState& state) {
            if (state.isAuthenticated != signedIn)
                QTimer::singleShot(0, &window, [this] { build(auth().state().isAuthenticated); });
        });
    }
    ~StandInRoot() { delete view; }
    AuthCubit& auth() { return kit::lookup<AuthCubit>(&window); }
    VendorCubit& vendor() { return kit::lookup<VendorCubit>(&window); }

    // The old view is hidden at once and deleted later, so it leaves the screen before the new
    // router's view is added.
    void build(bool nowSignedIn) {
        signedIn = nowSignedIn;
        if (view) {
            view->hide();
            view->deleteLater();
        }
        routes = std::make_unique<RouteManager>(signedIn);
        view = new kit::RouterView(routes->router(), nullptr, &window);
        window.layout()->addWidget(view);
        view->show();
    }
    void start() {
        // Every journey starts signed out, on the auth route.
        build(false);
        testsupport::showActive(&window);
    }
    // Empty before the first build.
    QString location() const { return routes ? routes->router().location() : QString(); }
    template <typename T> T* find(const char* name) const {
        return visibleChild<T>(&window, QLatin1String(name));
    }
    QWidget* page() const { return view ? view->currentPage() : nullptr; }

    // Waits for the code boxes, since they appear only after the phone step is answered.
    void typeCode(const QString& code) {
        QTRY_VERIFY(find<kit::OtpBoxes>("otpBoxes"));
        testsupport::typeText(find<kit::OtpBoxes>("otpBoxes"), code);
    }
    // Takes the national number without the +93 prefix, which the field adds.
    void typePhone(const QString& national) {
        QTRY_VERIFY(find<AppPhoneField>("authPhoneField"));
        QTest::keyClicks(find<AppPhoneField>("authPhoneField")->input()->edit(), national);
        find<QAbstractButton>("authContinue")->click();
    }
    // Picks path through the media picker opened by tapping picker.
    void pick(const char* picker, const QString& path) {
        // The answer is scripted before tapping, so the dialog returns this path at once.
        channels.answer(kit::FileSelector::kChannel, QStringLiteral("openFile"), QStringList{path});
        testsupport::clickThroughWindow(find<QWidget>(picker));
        QTRY_VERIFY(testsupport::modalContent(&window));
        // The picker opens a modal with options, and the file option leads to the scripted dialog.
        testsupport::clickThroughWindow(testsupport::modalContent(&window)->findChild<QAbstractButton*>(
            QStringLiteral("pickerOptionFile")));
        // Waiting for the modal to close ensures the pick is finished before the next step.
        QTRY_VERIFY(!testsupport::modalContent(&window));
    }
};

// The request log as "METHOD path", the realtime channel left out.
QStringList received(const testsupport::FakeServiceProcess& service) {
    // Lines whose method is "WS" are skipped.
    QStringList out;
    for (const QJsonObject& line : service.requests())
        if (line["method"].toString() != "WS")
            out << line["method"].toString() + " " + line["path"].toString();
    return out;
}

} // namespace

class TestSignInJourneys : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    QTemporaryDir prefsDir;
    // Holds the registration files generated during newVendor.
    QTemporaryDir files;

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        useAppFonts();
        // Assets are resolved relative to the bundle's data directory.
        QDir::setCurrent(testsupport::bundleDir() + QStringLiteral("/data/assets"));
        // Points geocoding at the service, so place lookups land in the same request log.
        qputenv("ORVANE_GEOCODING_URL", service.baseUrl().toUtf8());
        // Gives the map repository a key from the environment.
        kit::DotEnv::loadFromText(QStringLiteral("MAPBOX_PK=pk.local-stand-in\n"));
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        // The preferred language "en" becomes pf_lang in the signup body.
        PrefsService::instance().setString(PrefsService::kLanguageCode, "en");
    }
    void init() {
        useLanguage(testsupport::kEnUs);
        service.control("reset");
        // A fresh in-memory store, so tokens from one journey never sign in the next.
        SecureStorageService::instance().setStore(std::make_unique<kit::MemorySecureStore>());
        // Marks the log, so each journey reads only its own requests.
        service.markLog();
    }

    // The fixture's vendor: phone, code typed into the boxes, and the orders at "/".
    void existingVendor() {
        StandInRoot root(service);
        root.start();
        QCOMPARE(root.location(), QStringLiteral("/auth"));
        root.typePhone(kDemoPhone);
        root.typeCode(kCode);
        QTRY_COMPARE(root.location(), QStringLiteral("/"));
        QTRY_VERIFY(root.find<ScreenHome>("screenHome"));
        QTRY_VERIFY(root.find<ScreenHome>("screenHome")->orders()->rowCount() > 0);

        const QList<QJsonObject> log = service.requests();
        QStringList paths = received(service);
        // Login is a PATCH carrying the phone, then a POST carrying the code.
        QCOMPARE(paths.mid(0, 2), (QStringList{"PATCH /api/account/login/", "POST /api/account/login/"}));
        QVERIFY2(paths.mid(2).contains("GET /api/vendor/vendor-orders/"), qPrintable(paths.join('\n')));
        // The national number 700000001 is sent as +93700000001.
        QCOMPARE(testsupport::loggedForm(log[0]).value("phone_number"), QStringLiteral("+93700000001"));
        // The code is sent as a number, not a string.
        QCOMPARE(testsupport::loggedBody(log[1])["otp"].toInteger(), kCode.toLongLong());
        QCOMPARE(testsupport::loggedBody(log[1])["type"].toString(), QStringLiteral("existing_user"));
    }

    // A wrong code: the error look, and the vendor stays on the code step.
    void wrongCodeStaysOnTheCodeStep() {
        StandInRoot root(service);
        root.start();
        root.typePhone(kDemoPhone);
        root.typeCode("654321");
        QTRY_COMPARE(root.auth().state().status, AuthStatus::error);
        QTRY_VERIFY(root.find<QWidget>("otpError"));
        QVERIFY(root.find<kit::OtpBoxes>("otpBoxes")->hasError());
        QCOMPARE(root.location(), QStringLiteral("/auth"));
        QVERIFY(!root.auth().state().isAuthenticated);
        // The last request carries the wrong code as typed, so it really was sent and refused.
        QCOMPARE(testsupport::loggedBody(service.requests().last())["otp"].toInteger(), 654321);
    }

    // A new vendor: phone, name, place (a scripted position), code, then the registration the
    // order list asks for, with generated pictures and a document licence, the welcome once, "/".
    void newVendor() {
        StandInRoot root(service);
        // Scripts the device position that the place step reads.
        testsupport::grantPosition(root.channels, 34.5553, 69.2075);
        root.start();
        root.typePhone(kNewPhone);
        QTRY_VERIFY(root.find<AppTextField>("completeProfileName"));
        QTest::keyClicks(root.find<AppTextField>("completeProfileName")->lineEdit(), "Mariam Sadat");
        root.find<QAbstractButton>("completeProfileContinue")->click();
        QTRY_COMPARE(root.location(), QStringLiteral("/set_location"));
        QTRY_VERIFY(root.find<QAbstractButton>("saveLocationButton"));
        root.find<QAbstractButton>("saveLocationButton")->click();
        // pendingOnOtp is set once the place is saved and the code step is due.
        QTRY_VERIFY(root.auth().state().pendingOnOtp);
        root.typeCode(kCode);
        QTRY_VERIFY(root.auth().state().isAuthenticated);
        // The order list finds no restaurant for the account and sends it to the registration.
        QTRY_COMPARE(root.location(), QStringLiteral("/register-restaurant"));
        QTRY_VERIFY(root.find<ScreenRegisterRestaurant>("ScreenRegisterRestaurant"));
        {
            QList<QJsonObject> log;
            QStringList paths;
            // Only account requests are collected, in log order, so their sequence can be checked
            // exactly.
            for (const QJsonObject& line : service.requests()) {
                if (line["path"].toString().startsWith("/api/account/")) {
                    log << line;
                    paths << line["method"].toString() + " " + line["path"].toString();
                }
            }
            QCOMPARE(paths, (QStringList{"PATCH /api/account/login/", "POST /api/account/login/",
                                         "POST /api/account/verify-otp-signup/"}));
            // The reverse lookup puts longitude before latitude in its path.
            QVERIFY(received(service).contains("GET /geocoding/v5/mapbox.places/69.2075,34.5553.json"));
            QVERIFY(received(service).contains("GET /api/vendor/vendor-orders/"));
            const QJsonObject signup = testsupport::loggedBody(log[1]);
            QCOMPARE(signup["type"].toString(), QStringLiteral("new_user"));
            QCOMPARE(signup["phone_number"].toString(), QStringLiteral("+93700000150"));
            const QJsonObject details = signup["user_data"].toObject();
            QCOMPARE(details["name"].toString(), QStringLiteral("Mariam Sadat"));
            QCOMPARE(details["pf_lang"].toString(), QStringLiteral("en"));
            QCOMPARE(details["latitude"].toDouble(), 34.5553);
            QVERIFY(!details["city"].toString().isEmpty());
            // The signup verification body carries exactly the phone and the numeric code.
            QCOMPARE(testsupport::loggedBody(log[2]),
                     (QJsonObject{{"phone_number", "+93700000150"}, {"otp", kCode.toLongLong()}}));
        }

        const testsupport::RegistrationFiles picked = testsupport::writeRegistrationFiles(files);
        QVERIFY(!picked.cover.isEmpty() && !picked.logo.isEmpty() && !picked.licence.isEmpty());

        QTest::keyClicks(root.find<AppTextField>("restaurantNameField")->lineEdit(), "Bagh-e Bala Kabob");
        root.pick("licencePicker", picked.licence);
        QTRY_COMPARE(root.find<QLabel>("pickerFileName")->text(), QStringLiteral("licence.pdf"));
        auto* registerPage = root.find<ScreenRegisterRestaurant>("ScreenRegisterRestaurant");
        // A step counts as reached only once the page animation has stopped, so clicks land on the
        // right page.
        const auto reached = [registerPage](int step) {
            return registerPage->currentStep() == step && !registerPage->pages()->isMoving();
        };
        root.find<QAbstractButton>("registerNext")->click();
        QTRY_VERIFY(reached(1));
        QTRY_VERIFY(root.find<QAbstractButton>("registerNext")->isEnabled()); // the place is known
        root.find<QAbstractButton>("registerNext")->click();
        QTRY_VERIFY(reached(2));
        QVERIFY(root.find<QAbstractButton>("registerSubmit"));
        root.pick("coverPicker", picked.cover);
        root.pick("logoPicker", picked.logo);
        // Index 0 in the type box is sent as vendor_type "1".
        root.find<QComboBox>("vendorTypeBox")->setCurrentIndex(0);
        QTest::keyClicks(root.find<AppTextField>("minOrderField")->lineEdit(), "150");
        // Marks the log again, so the request check below counts only what follows the submit.
        service.markLog();
        root.find<QAbstractButton>("registerSubmit")->click();
        QTRY_VERIFY(testsupport::modalContent(&root.window));
        // Exactly one overlay, the welcome, so it is shown once.
        QCOMPARE(root.window.findChildren<kit::ModalOverlay*>().size(), 1);
        testsupport::modalContent(&root.window)->findChild<QAbstractButton*>("welcomeOk")->click();
        QTRY_COMPARE(root.location(), QStringLiteral("/"));
        QTRY_VERIFY(root.find<ScreenHome>("screenHome"));
        QCOMPARE(root.window.findChildren<kit::ModalOverlay*>().size(), 0);

        const QList<QJsonObject> registration = service.requestsTo("/api/vendor/convert-to-vendor/");
        QCOMPARE(registration.size(), 1);
        const QMap<QString, QString> form = testsupport::loggedForm(registration.first());
        QCOMPARE(form.value("vendor_name"), QStringLiteral("Bagh-e Bala Kabob"));
        QCOMPARE(form.value("vendor_type"), QStringLiteral("1"));
        QCOMPARE(form.value("min_order_price"), QStringLiteral("150"));
        // The licence is logged as "file", its name and its byte size.
        QCOMPARE(form.value("vendor_license"), QStringLiteral("file licence.pdf %1").arg(picked.licenceSize));
        QVERIFY2(form.value("logo").startsWith("file logo"), qPrintable(form.value("logo")));
        QVERIFY2(form.value("image").startsWith("file cover"), qPrintable(form.value("image")));
        QCOMPARE(form.value("latitude"), QStringLiteral("34.5553"));
        // After registration, the order list is fetched again from "/".
        QTRY_VERIFY2(received(service).contains("GET /api/vendor/vendor-orders/"),
                     qPrintable(received(service).join('\n')));
    }
};

QTEST_MAIN(TestSignInJourneys)
#include "test_sign_in_journeys.moc"
