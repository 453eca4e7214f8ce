/*
 * Drives the sign-in flow's screens in a real widget window: the phone form, the code step, the
 * name step, the location page and the three-step restaurant registration, then saves pictures of
 * each. The Fixture gives one window the sign-in, location and vendor holders and a recording
 * navigator, each built over a scripted fake repository or platform channel. A test scripts the
 * answers, opens a screen and drives it with clicks and keys. It then reads the visible widgets by
 * object name, the repositories' call logs and the navigator's calls. init resets the language to
 * English and the secure store before every test, and one temporary folder shared by all tests
 * holds the files they write.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/drawn_contrast.h"
#include "support/fake_channels.h"
#include "support/fake_repo_auth.h"
#include "support/fake_repo_map.h"
#include "support/fake_repo_vendor.h"
#include "support/gate.h"
#include "support/manual_one_shot_timer.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/sign_in_screens.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/services/secure_storage_service.h>
#include <presentation/components/app_drop_down.h>
#include <presentation/components/app_phone_field.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/dotted_picker_box.h>
#include <presentation/components/text_alignment.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/auth/form_auth.h>
#include <presentation/screens/auth/screen_auth.h>
#include <presentation/screens/complete_profile/screen_complete_profile.h>
#include <presentation/screens/otp/screen_otp.h>
#include <presentation/screens/register_restaurant/register_steps.h>
#include <presentation/screens/register_restaurant/screen_register_restaurant.h>
#include <presentation/screens/set_location/save_location.h>
#include <presentation/screens/set_location/screen_set_location.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/url_launcher.h>

#include <kit/core/storage/secure_store.h>
#include <kit/core/support/file_selector.h>
#include <kit/core/support/phone_number.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/otp_boxes.h>
#include <kit/gui/widgets/painting.h>
#include <kit/gui/widgets/phone_input.h>
#include <kit/gui/widgets/snack_bar.h>
#include <kit/gui/widgets/step_indicator.h>
#include <kit/gui/widgets/tappable_text.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QStackedWidget>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;
using testsupport::visibleChild;
using testsupport::visibleText;

namespace {

// Name of the geolocation platform channel; the location tests script or fail its methods, such as
// the service check and the permission check, under this name.
const QString kGeo = kit::Geolocation::kChannel;
// The one place used as the geocoder's answer throughout: its address is the text a placed
// location page must show, and its city and latitude are what the registration's location step
// must store.
const PlaceInfo kKabul{"Afghanistan", "Kabul", "kabul", 34.5553, 69.2075, "Shahr-e Naw, Kabul, Afghanistan"};

// A window that provides the sign-in, location and vendor holders over scripted repositories and
// a recording navigator. The holders are made at their first lookup, so scripts set before that
// apply to their start.
struct Fixture {
    // Scripted platform channels: the constructor and the location tests answer or fail methods on
    // them, and the arguments of each call made are kept so they can be read back.
    testsupport::FakeChannels channels;
    testsupport::FakeRepoAuth authRepo;
    testsupport::FakeRepoMap mapRepo;
    testsupport::FakeRepoVendor vendorRepo;
    // Set by the navigator's factory, which runs when the constructor looks the navigator up; it
    // is a raw pointer to the object that factory hands over.
    testsupport::RecordingNavigator* navigator = nullptr;
    // Declared last, so it is destroyed first, before the repositories its holders were built
    // over.
    QWidget window;

    // Each factory captures this and passes one of the fixture's own repositories, so the holders
    // can only be made while the fixture lives; width and height default to 900 by 760 and set the
    // size of the screen's first layout.
    explicit Fixture(int width = 900, int height = 760) {
        kit::provide<AuthCubit>(&window, [this](QWidget*) { return std::make_unique<AuthCubit>(authRepo); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(mapRepo); });
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(vendorRepo); });
        kit::provide<kit::Navigator>(&window, [this](QWidget*) {
            auto fake = std::make_unique<testsupport::RecordingNavigator>();
            navigator = fake.get();
            return fake;
        });
        // put adds views to this layout; with no margins a screen fills the window exactly, which
        // the width and position checks below rely on.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // Sized before anything is shown, so the first layout already runs at the test's width;
        // layoutByWidth chooses the wide or stacked form from this.
        window.resize(width, height);
        // Looking the navigator up once here runs its factory, so navigator is set before any test
        // reads its calls or sets poppable.
        kit::lookup<kit::Navigator>(&window);
        // Launch calls on the URL channel answer true, so clicks on the legal links go through and
        // their arguments are recorded.
        channels.answer(UrlLauncher::kChannel, QStringLiteral("launch"), true);
    }
    // The first call of any of these three builds the holder, so repository scripts must be set
    // before it.
    AuthCubit& auth() { return kit::lookup<AuthCubit>(&window); }
    MapCubit& map() { return kit::lookup<MapCubit>(&window); }
    VendorCubit& vendor() { return kit::lookup<VendorCubit>(&window); }

    // The screen is built with the window as its parent and is then placed into the layout and
    // shown like any other view.
    template <typename Screen> Screen* open() { return put(new Screen(&window)); }
    // Puts a view made elsewhere into the window and shows it.
    template <typename View> View* put(View* view) {
        // A view built with another parent, or none, is moved under the window so the window lays
        // it out.
        view->setParent(&window);
        window.layout()->addWidget(view);
        window.show();
        // Runs the events posted by showing, so the first layout and any queued reaction to the
        // holders' state have happened before the test checks anything.
        QCoreApplication::processEvents();
        return view;
    }
    // Only visible children with that object name count, so a hidden widget comes back as null and
    // "!find" means "not shown".
    template <typename T> T* find(const char* name) const {
        return visibleChild<T>(&window, QLatin1String(name));
    }
    QString text(const char* name) const { return visibleText(&window, QLatin1String(name)); }
    // Returns an empty string when there is no messenger or no bar is up, so a comparison with a
    // message fails instead of dereferencing null.
    QString snackBar() {
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
        return messenger && messenger->current() ? messenger->current()->message() : QString();
    }
    // The holder's own start, with the platform as scripted.
    void settleMap() {
        // Building the holder is what starts its location request, so channel and place scripts
        // must be set before this call; the wait ends once the status leaves loading, and fails
        // after five seconds.
        map();
        QTRY_VERIFY_WITH_TIMEOUT(map().state().status != MapStatus::loading, 5000);
    }
    // Signs in as far as the code step of an existing account.
    void reachCodeStep(const QString& phone = QStringLiteral("+93700000001")) {
        // One login answer is scripted as an existing user, and await runs the request to its end;
        // a failed check here returns only from this helper, but the test is already marked
        // failed.
        authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::existUser});
        testsupport::await(auth().authenticate(phone));
        QVERIFY(auth().state().pendingOnOtp);
    }
};

// Writes the bytes to a file named name inside the temporary folder and returns its full path;
// WriteOnly truncates, so writing the same name twice, as the screenshots do, replaces the earlier
// content.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

} // namespace

// The temporary folder lives as long as the test object, so every file any test writes stays until
// the whole run ends.
class TestSignInScreens : public testsupport::ScreenTestBase {
    Q_OBJECT
    QTemporaryDir files;

private slots:
    // Runs once, before the first test.
    void initTestCase() {
        useAppFonts();
        // The background picture is found by its asset key, relative to the assets folder.
        QDir::setCurrent(testsupport::bundleDir() + QStringLiteral("/data/assets"));
        // Set before any screen is built, so the legal line's links are formed from it;
        // legalPartsOpenTheMakersPages expects its two pages under this address.
        qputenv("ORVANE_MAKER_SITE_URL", "https://maker.example/");
    }
    // Runs before each test: each one starts in English with an empty in-memory secure store, so
    // nothing a test saves reaches the next.
    void init() {
        useLanguage(testsupport::kEnUs);
        SecureStorageService::instance().setStore(std::make_unique<kit::MemorySecureStore>());
    }

    // "/auth" follows the sign-in state alone: the code step while a code is awaited, the name
    // step for a new account, else the phone form; back from either returns to the form.
    void authShowsTheStepOfTheState() {
        // The screen opens before any sign-in, so it starts on the phone form with no error line.
        Fixture f;
        auto* screen = f.open<ScreenAuth>();
        QCOMPARE(screen->step(), ScreenAuth::Step::signIn);
        QVERIFY(f.find<FormAuth>("FormAuth"));
        QVERIFY(!f.find<QLabel>("authError"));

        // A new-user answer leaves the state wanting a name, and the same screen switches to the
        // profile step without any navigation.
        f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::newUser});
        testsupport::await(f.auth().authenticate("+93700000150"));
        QCOMPARE(screen->step(), ScreenAuth::Step::completeProfile);
        QTRY_VERIFY(f.find<ScreenCompleteProfile>("ScreenCompleteProfile"));
        // Back in the name step resets the sign-in state, and the screen's step follows it back to
        // the form.
        f.find<ScreenCompleteProfile>("ScreenCompleteProfile")
            ->findChild<QToolButton*>("backButton")
            ->click();
        QCOMPARE(screen->step(), ScreenAuth::Step::signIn);

        // An existing-user answer leaves a code awaited, and the same screen switches to the code
        // step.
        f.reachCodeStep();
        QCOMPARE(screen->step(), ScreenAuth::Step::otp);
        QTRY_VERIFY(f.find<ScreenOtp>("ScreenOtp"));
        f.find<ScreenOtp>("ScreenOtp")->findChild<QToolButton*>("backButton")->click();
        QCOMPARE(screen->step(), ScreenAuth::Step::signIn);
        QTRY_VERIFY(f.find<FormAuth>("FormAuth"));
        QVERIFY(!f.find<QLabel>("authError"));       // the reset leaves no error line
        QCOMPARE(f.navigator->calls, QStringList()); // "/auth" cannot pop
    }

    // With nothing typed, continue only shows the required error under the field; the repository
    // records no call at all.
    void emptyPhoneSendsNothing() {
        Fixture f;
        f.open<ScreenAuth>();
        f.find<QAbstractButton>("authContinue")->click();
        QCOMPARE(f.find<AppPhoneField>("authPhoneField")->errorText(), AppStrings::phoneErrorRequired());
        QCOMPARE(f.authRepo.calls, QStringList());
    }

    // Each row gives the country set in the field, the keys typed, and the international number
    // the repository must receive.
    void phoneGoesInInternationalForm_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("national digits") << "AF"
                                         << "700000001"
                                         << "+93700000001";
        QTest::newRow("leading zero") << "AF"
                                      << "0700000001"
                                      << "+93700000001";
        QTest::newRow("with blanks") << "AF"
                                     << "70 000 0001"
                                     << "+93700000001";
        // The library's format for the country holds hyphens.
        QTest::newRow("hyphens in the format") << "US"
                                               << "2015550123"
                                               << "+12015550123";
    }
    // The country is set before typing, so the digits are read for that country; for example,
    // Afghanistan with "0700000001" loses the national zero and gains +93, giving +93700000001.
    void phoneGoesInInternationalForm() {
        QFETCH(QString, country);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Fixture f;
        f.open<ScreenAuth>();
        f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::existUser});
        f.find<AppPhoneField>("authPhoneField")
            ->input()
            ->setCountry(kit::PhoneNumbers::countryForIsoCode(country));
        QTest::keyClicks(f.find<AppPhoneField>("authPhoneField")->input()->edit(), typed);
        f.find<QAbstractButton>("authContinue")->click();
        // authenticate runs asynchronously after the click, so the call log is polled; the
        // existing-user answer scripted above then moves the screen to the code step.
        QTRY_COMPARE(f.authRepo.calls, QStringList{"authenticate " + sent});
        QTRY_VERIFY(f.find<ScreenOtp>("ScreenOtp"));
    }

    // Enter in the number does what continue does; a number typed in Persian or Arabic-Indic digits
    // is sent in ASCII ones.
    void enterInThePhoneFormContinues_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("ascii") << "700000001";
        QTest::newRow("persian") << "۷۰۰۰۰۰۰۰۱";
        QTest::newRow("arabic-indic") << "٧٠٠٠٠٠٠٠١";
        QTest::newRow("mixed") << "7۰٠000001";
    }
    void enterInThePhoneFormContinues() {
        QFETCH(QString, typed);
        Fixture f;
        f.open<ScreenAuth>();
        // setFocus takes effect only in an active window, so the window is activated before
        // focusing and typing.
        QVERIFY(testsupport::showActive(&f.window));
        f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::existUser});
        QLineEdit* edit = f.find<AppPhoneField>("authPhoneField")->input()->edit();
        edit->setFocus();
        testsupport::typeText(edit, typed);
        // The digits are converted as they are typed, before anything is sent, so the edit already
        // holds ASCII; the country is the field's default, which sends +93.
        QCOMPARE(edit->text(), QStringLiteral("700000001"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(f.authRepo.calls, QStringList{"authenticate +93700000001"});
    }

    // Enter in the name does what continue does: checked first, then saved and on to the location.
    void enterInTheNameStepContinues() {
        // A new-user answer puts the state on the name step, so the profile screen can be opened
        // directly.
        Fixture f;
        f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::newUser});
        testsupport::await(f.auth().authenticate("+93700000150"));
        f.open<ScreenCompleteProfile>();
        QVERIFY(testsupport::showActive(&f.window));
        QLineEdit* name = f.find<AppTextField>("completeProfileName")->lineEdit();
        name->setFocus();
        // Return on an empty name runs the same check as continue: the required error shows and
        // nothing is pushed.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(f.find<AppTextField>("completeProfileName")->errorText(),
                 AppStrings::completeProfileNameRequired());
        QCOMPARE(f.navigator->calls, QStringList());
        QTest::keyClicks(name, "Mariam");
        // The keypad Enter is a different key from Return; both must continue.
        QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.navigator->calls, QStringList{"push /set_location"});
    }

    // failLater holds the login open until its gate is opened, so the loading state can be seen in
    // between.
    void failedPhoneStepShowsTheLineAndLoadingShowsOnTheButton() {
        Fixture f;
        f.open<ScreenAuth>();
        auto gate = f.authRepo.logins.failLater(QStringLiteral("The sign-in failed."));
        QTest::keyClicks(f.find<AppPhoneField>("authPhoneField")->input()->edit(), "700000001");
        f.find<QAbstractButton>("authContinue")->click();
        // While the request is held, the continue button is disabled; this is polled because the
        // request starts after the click returns.
        QTRY_VERIFY(!f.find<QAbstractButton>("authContinue")->isEnabled()); // loading
        gate->open();
        // Once the held request fails, its message becomes the error line, the button can be used
        // again, and the form stays.
        QTRY_COMPARE(f.text("authError"), QStringLiteral("The sign-in failed."));
        QVERIFY(f.find<QAbstractButton>("authContinue")->isEnabled());
        QVERIFY(f.find<FormAuth>("FormAuth"));
    }

    // 950 is the first width that puts the form beside the picture; 949 is one below it.
    void layoutByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("950: side by side") << 950 << true;
        QTest::newRow("949: stacked") << 949 << false;
        QTest::newRow("500: stacked") << 500 << false;
    }
    void layoutByWidth() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Fixture f(width, 800);
        f.open<ScreenAuth>();
        auto* page = f.find<SignInPage>("signInPage");
        QTRY_COMPARE(page->isWide(), wide);
        auto* form = page->form();
        // The form's rectangle in the page's coordinates, so its edges can be compared with the
        // page's width and height.
        const QRect inPage(form->mapTo(page, QPoint(0, 0)), form->size());
        if (wide) {
            // Two fifths of the width in integers: at 950 the form must start at x 380 or later,
            // to the right of the picture column.
            QVERIFY2(inPage.left() >= width * 2 / 5, "beside the picture");
        } else {
            // Stacked, the form sits at the page's foot: its bottom is within 40 pixels of the
            // page's bottom.
            QVERIFY2(inPage.bottom() >= page->height() - 40, "at the bottom");
        }
        // In either layout the form is at most 599 wide, so at 950 it does not take the whole
        // remaining width.
        QVERIFY(form->width() <= 599);
    }

    // The picture is decoded at launch on a pool thread; the first page of the size guessed draws
    // that very image, a page of another size decodes its own, and either draws as a page that
    // decoded its own picture does.
    void pictureDecodedAheadIsTakenAtTheSizeGuessed_data() {
        // guessed is the size given to the early decode and page the size of the window opened
        // later; taken says whether the page must draw the very image decoded early.
        QTest::addColumn<QSize>("guessed");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("taken");
        QTest::newRow("wide, guessed") << QSize(1000, 800) << QSize(1000, 800) << true;
        QTest::newRow("stacked, guessed") << QSize(500, 800) << QSize(500, 800) << true;
        QTest::newRow("guessed too small") << QSize(300, 400) << QSize(1000, 800) << false;
    }
    void pictureDecodedAheadIsTakenAtTheSizeGuessed() {
        QFETCH(QSize, guessed);
        QFETCH(QSize, page);
        QFETCH(bool, taken);
        // While the pool's only thread is held, the decode waits: it does not run on this thread.
        QThreadPool* pool = QThreadPool::globalInstance();
        // The pool is cut to one thread, and that thread gets a task that blocks on a semaphore
        // with no permits, so anything started next on the pool must queue behind it.
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore hold;
        pool->start([&hold] { hold.acquire(); });
        // If decodeAhead worked on the calling thread, the future would already be finished here;
        // a valid, unfinished future shows the work was handed to the pool.
        QFuture<SignInPage::Picture> ahead = SignInPage::decodeAhead(guessed, 1.0);
        const bool waited = ahead.isValid() && !ahead.isFinished();
        // Releasing a permit ends the blocking task so the queued decode can run; the old thread
        // count is then restored for the rest of the run.
        hold.release();
        pool->setMaxThreadCount(threads);
        QVERIFY(waited);
        // result blocks until the decode is done.
        const QImage decoded = ahead.result().decoded;
        QVERIFY(!decoded.isNull());

        Fixture f(page.width(), page.height());
        f.open<ScreenAuth>();
        auto* signIn = f.find<SignInPage>("signInPage");
        QTRY_COMPARE(signIn->size(), page);
        const QImage drawn = signIn->grab().toImage();
        // Comparing the pixel buffers' addresses rather than their contents tells whether the page
        // holds the very image decoded early; in these rows that holds when the page's size is the
        // one guessed.
        QCOMPARE(signIn->shownPicture().constBits() == decoded.constBits(), taken);

        // A second window of the same size builds its own page; it must draw, pixel for pixel,
        // what the first drew and show an equal picture, so taking the early image changes nothing
        // visible.
        Fixture own(page.width(), page.height());
        own.open<ScreenAuth>();
        auto* ownPage = own.find<SignInPage>("signInPage");
        QTRY_COMPARE(ownPage->size(), page);
        QCOMPARE(ownPage->grab().toImage(), drawn);
        QCOMPARE(ownPage->shownPicture(), signIn->shownPicture());
    }

    // The cut made on the pool thread for the place guessed is the picture as the page draws it
    // there from the decoded one, pixel for pixel; the page draws it so, at that place, and draws
    // the decoded one when its place is another.
    void pictureCutIsThePictureAsDrawnThere_data() {
        // Each row gives the page size, the writing direction and where the picture should lie:
        // two fifths of a wide page (400 of 1000, at the left, or from x 600 in right-to-left),
        // and the whole page when stacked.
        QTest::addColumn<QSize>("page");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("place");
        QTest::newRow("wide, left to right") << QSize(1000, 800) << Qt::LeftToRight << QRect(0, 0, 400, 800);
        QTest::newRow("wide, right to left")
            << QSize(1000, 800) << Qt::RightToLeft << QRect(600, 0, 400, 800);
        QTest::newRow("stacked") << QSize(500, 800) << Qt::LeftToRight << QRect(0, 0, 500, 800);
    }
    void pictureCutIsThePictureAsDrawnThere() {
        QFETCH(QSize, page);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, place);
        // Decoded here by waiting on the future; the cut made with it must have the size of the
        // row's place.
        const SignInPage::Picture picture = SignInPage::decodeAhead(page, 1.0).result();
        QCOMPARE(picture.cover.size(), place.size());
        QImage drawn(place.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&drawn);
            // The decoded picture is drawn by the same cover routine into a blank image of that
            // size, and the cut must match it exactly.
            kit::drawImageCover(painter, QRect(QPoint(0, 0), place.size()), picture.decoded);
        }
        QCOMPARE(picture.cover, drawn);

        Fixture f(page.width(), page.height());
        f.window.setLayoutDirection(direction);
        f.open<ScreenAuth>();
        auto* signIn = f.find<SignInPage>("signInPage");
        QTRY_COMPARE(signIn->size(), page);
        // The grab is converted to the expected image's format, so the QImage comparison checks
        // pixels rather than formats.
        const QImage shown = signIn->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage expected(page, QImage::Format_ARGB32_Premultiplied);
        // The expected page is the theme's surface colour with the picture drawn over the row's
        // place, and surface everywhere else.
        expected.fill(getLightTheme().colorScheme.surface);
        {
            QPainter painter(&expected);
            kit::drawImageCover(painter, place, picture.decoded);
        }
        // Only the picture's top rows: below them the form or the gradient lies over it.
        const QRect top(place.topLeft(), QSize(place.width(), 40));
        QCOMPARE(shown.copy(top), expected.copy(top));
    }

    // The legal line's marked parts open the maker's pages; the addresses are a setting.
    void legalPartsOpenTheMakersPages() {
        // The line has exactly two tappable parts; each is clicked at the middle of its first
        // rectangle, in part order.
        Fixture f;
        f.open<ScreenAuth>();
        auto* legal = f.find<kit::TappableText>("authLegal");
        QCOMPARE(legal->activeParts().size(), 2);
        QStringList opened;
        for (int part : legal->activeParts()) {
            const QRect where = legal->partRects(part).first();
            QTest::mouseClick(legal, Qt::LeftButton, Qt::NoModifier, where.center());
        }
        // Each click makes one call on the URL channel, which the fixture scripts to answer true;
        // each call's arguments carry a url entry, read in order: terms first, then privacy.
        QTRY_COMPARE(f.channels.arguments.size(), 2);
        for (const QVariant& args : f.channels.arguments)
            opened << args.toMap().value("url").toString();
        QCOMPARE(opened, (QStringList{"https://maker.example/terms", "https://maker.example/privacy"}));
    }

    // The first three and last two characters stay and each one between becomes an asterisk:
    // "+93700000001" has 12 characters, so 7 asterisks. With 5 characters none is hidden, and with
    // 4 or fewer the generic wording is shown instead.
    void maskedPhoneInTheSubtitle_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("masked");
        QTest::newRow("international") << "+93700000001"
                                       << "+93*******01";
        QTest::newRow("five characters") << "12345"
                                         << "12345";
        QTest::newRow("four characters") << "1234"
                                         << "phone number";
        QTest::newRow("none") << ""
                              << "phone number";
        // Direction controls are dropped before the number is masked.
        QTest::newRow("override") << "+93\u202E700000001"
                                  << "+93*******01";
    }
    void maskedPhoneInTheSubtitle() {
        QFETCH(QString, phone);
        QFETCH(QString, masked);
        Fixture f;
        f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::existUser});
        // The subtitle reads the number from the sign-in state, so the login runs first with the
        // row's number and the screen opens after it.
        testsupport::await(f.auth().authenticate(phone));
        f.open<ScreenOtp>();
        // The masked number is wrapped by leftToRightRun before it goes into the sentence, so the
        // expected text is built the same way.
        const QString expected = AppStrings::callOtpSubtitle(leftToRightRun(masked));
        QCOMPARE(f.text("otpSubtitle"), expected);
    }

    // The masked number inside a right-to-left sentence reads "+93*******56" from left to right, as
    // the label draws it: each of its digits lies to the right of the one before (an isolate drew the
    // run backwards). A digit's place is where the drawing changes when that digit alone changes.
    void maskedNumberKeepsItsOrderInRightToLeft_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("fa") << testsupport::kFaAf;
        QTest::newRow("ps") << testsupport::kPsAf;
    }
    // Checked for each right-to-left language, at width 500.
    void maskedNumberKeepsItsOrderInRightToLeft() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f(500);
        f.reachCodeStep(QStringLiteral("+93700000056"));
        f.open<ScreenOtp>();
        auto* subtitle = f.find<QLabel>("otpSubtitle");
        QVERIFY(subtitle);
        // The subtitle takes its direction from the language.
        QCOMPARE(subtitle->layoutDirection(), Qt::RightToLeft);
        const QString masked = QStringLiteral("+93*******56");
        const QString text = subtitle->text();
        const qsizetype start = text.indexOf(masked);
        QVERIFY2(start >= 0, qPrintable(text));
        // The label as drawn with the real text; every changed drawing below is compared with this
        // one.
        const QImage drawn = subtitle->grab().toImage();
        // The middle of the columns that change when the digit at index becomes another digit.
        const auto placeOf = [&](qsizetype index) {
            // The digit becomes 8, or 0 if it already is 8, so the text always changes at that one
            // place; the label gets its text back right after the grab.
            QString changed = text;
            changed[start + index] = changed[start + index] == u'8' ? u'0' : u'8';
            subtitle->setText(changed);
            const QImage other = subtitle->grab().toImage();
            subtitle->setText(text);
            int first = -1;
            int last = -1;
            for (int x = 0; x < drawn.width(); ++x)
                for (int y = 0; y < drawn.height(); ++y)
                    if (drawn.pixel(x, y) != other.pixel(x, y)) {
                        // Columns are scanned from the left, noting the first and the last column
                        // where any pixel differs; the inner loop stops at the first differing row
                        // of a column.
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            // The middle of the changed columns, or -1 if nothing drawn changed; a digit that
            // changes columns 200 to 210 is placed at 205.
            return first < 0 ? -1 : (first + last) / 2;
        };
        // Indices 1 and 2 are the two digits after the plus sign, and 10 and 11 the last two; in
        // "+93*******56" these are 9, 3, 5 and 6.
        QList<int> places;
        for (qsizetype index : {1, 2, 10, 11})
            places.append(placeOf(index));
        // Each later digit must lie strictly to the right of the one before it, which is
        // left-to-right order in the drawing.
        QVERIFY2(!places.contains(-1), "a digit changed nothing drawn");
        for (qsizetype i = 1; i < places.size(); ++i)
            QVERIFY2(places[i] > places[i - 1],
                     qPrintable(QStringLiteral("the digits of %1 drawn at %2")
                                    .arg(masked,
                                         QStringList({QString::number(places[0]), QString::number(places[1]),
                                                      QString::number(places[2]), QString::number(places[3])})
                                             .join(QStringLiteral(", ")))));
    }

    // 60 down to 0 one tick a second, the resend button one tick later; resend starts again.
    void countdownAndResend() {
        // The ticker is injected, so each fire stands for one second and no real time passes.
        Fixture f;
        f.reachCodeStep();
        auto ticker = std::make_unique<testsupport::ManualOtpTicker>();
        auto* tick = ticker.get();
        // The screen takes the ticker over; tick stays usable while the screen lives.
        auto* screen = f.put(new ScreenOtp(&f.window, std::move(ticker)));
        QCOMPARE(f.text("otpResendIn"), AppStrings::resendIn("60"));
        QVERIFY(!f.find<QAbstractButton>("otpResend"));
        for (int i = 0; i < 60; ++i)
            tick->fire();
        // Sixty fires take the count from 60 to 0, and the button is still hidden at 0.
        QCOMPARE(f.text("otpResendIn"), AppStrings::resendIn("0"));
        QVERIFY(!f.find<QAbstractButton>("otpResend"));
        // The 61st fire shows the resend button, stops the ticker and hides the countdown.
        tick->fire();
        QVERIFY(screen->canResend());
        QVERIFY(!tick->isActive());
        QVERIFY(!f.find<QLabel>("otpResendIn"));
        auto* resend = f.find<QAbstractButton>("otpResend");
        QVERIFY(resend && resend->isEnabled());
        // The resend request is held open, so the restarted countdown can be checked while it is
        // pending.
        auto gate = f.authRepo.steps.answerLater(true);
        resend->click();
        QCOMPARE(f.text("otpResendIn"), AppStrings::resendIn("60"));
        QVERIFY(!f.find<QAbstractButton>("otpResend"));
        // The ticker has now been started twice: once when the screen opened and once on resend.
        QCOMPARE(tick->starts, 2);
        QVERIFY(tick->isActive());
        // The resend carries the number and the account kind from the earlier existing-user
        // answer.
        QCOMPARE(f.authRepo.calls.last(), QStringLiteral("resendOtp +93700000001 existing"));
        gate->open();
        QTRY_COMPARE(f.auth().state().status, AuthStatus::succeeded);
    }

    // The countdown and the registration's upload invitation read at their size (4.5:1 against what
    // lies under them), in both directions of writing.
    void quietLinesRead_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<bool>("registration");
        QTest::newRow("countdown en") << testsupport::kEnUs << false;
        QTest::newRow("countdown fa") << testsupport::kFaAf << false;
        QTest::newRow("upload en") << testsupport::kEnUs << true;
        QTest::newRow("upload ps") << testsupport::kPsAf << true;
    }
    void quietLinesRead() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(bool, registration);
        useLanguage(locale);
        Fixture f(500);
        QLabel* line = nullptr;
        if (registration) {
            // The location holder is out of loading before the registration opens, as in every
            // registration test here, and the line is measured only once the pages stop moving.
            f.settleMap();
            auto* screen = f.open<ScreenRegisterRestaurant>();
            QTRY_VERIFY(!screen->pages()->isMoving());
            line = f.find<QLabel>("pickerLabel");
        } else {
            f.reachCodeStep();
            f.open<ScreenOtp>();
            line = f.find<QLabel>("otpResendIn");
        }
        QVERIFY(line);
        // The contrast is read from the drawn label at a point near its top-left corner, between
        // its ink and what lies under it.
        const testsupport::DrawnContrast drawn = testsupport::drawnContrast(line, QPoint(1, 1));
        QVERIFY2(drawn.ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                    .arg(drawn.ink.name(), drawn.background.name())
                                                    .arg(drawn.ratio)));
    }

    // Only digits reach the boxes (Persian ones as ASCII), and the code sent is the code typed,
    // never the one stored before.
    void theCodeSentIsTheCodeTyped_data() {
        // sent is the number the completion must carry; an empty value means no call at all.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: nothing sent
        QTest::newRow("ASCII digits") << "123456"
                                      << "123456";
        QTest::newRow("Persian digits") << QString::fromUtf8("۱۲۳۴۵۶") << "123456";
        QTest::newRow("letters and symbols left out") << "1a2b-3c4 5x6"
                                                      << "123456";
        QTest::newRow("five digits: nothing yet") << "12345"
                                                  << "";
        QTest::newRow("letters only") << "abcdef"
                                      << "";
    }
    void theCodeSentIsTheCodeTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Fixture f;
        f.reachCodeStep();
        // A different code is stored first, so the test can tell whether the completion took the
        // stored code or the typed one.
        f.auth().setOtp("999999"); // stored before
        f.open<ScreenOtp>();
        // The login's call is cleared, so the log holds only what typing causes.
        f.authRepo.calls.clear();
        // One answer is scripted; any further step call falls back to a failure, so an extra call
        // cannot pass unnoticed.
        f.authRepo.steps.fallback.failure = QStringLiteral("no answer scripted");
        f.authRepo.steps.answer(true);
        testsupport::typeText(f.find<kit::OtpBoxes>("otpBoxes"), typed);
        if (sent.isEmpty()) {
            // With fewer than six digits nothing is sent; one round of events gives any queued
            // request the chance to show up in the log.
            QCoreApplication::processEvents();
            QCOMPARE(f.authRepo.calls, QStringList());
            return;
        }
        QTRY_COMPARE(f.authRepo.calls, QStringList{"completeAuth"});
        // The code goes out as a number: "123456" becomes 123456.
        QCOMPARE(f.authRepo.completions.last().otp, sent.toLongLong());
        // The language sent with the user data comes from the English set in init.
        QCOMPARE(f.authRepo.completions.last().userData->language, QStringLiteral("en"));
    }

    void wrongCodeShowsTheErrorLookAndStays() {
        Fixture f;
        f.reachCodeStep();
        f.open<ScreenAuth>();
        QTRY_VERIFY(f.find<ScreenOtp>("ScreenOtp"));
        // The next step call fails with this message; typing six digits triggers the completion.
        f.authRepo.steps.fail(QStringLiteral("The code is not right."));
        testsupport::typeText(f.find<kit::OtpBoxes>("otpBoxes"), "111111");
        // The screen stays on the code step, shows the repository's message, marks the boxes as in
        // error, and the state stays unauthenticated.
        QTRY_COMPARE(f.auth().state().status, AuthStatus::error);
        QVERIFY(f.find<ScreenOtp>("ScreenOtp"));
        QCOMPARE(f.text("errorMessageText"), QStringLiteral("The code is not right."));
        QVERIFY(f.find<kit::OtpBoxes>("otpBoxes")->hasError());
        QVERIFY(!f.auth().state().isAuthenticated);
    }

    void backAtOtpRouteAlsoPops() {
        Fixture f;
        f.reachCodeStep();
        f.navigator->poppable = true; // pushed: the page beneath is there as it is built
        f.open<ScreenOtp>();
        f.find<QToolButton>("backButton")->click();
        // Back both pops the route and ends the wait for a code.
        QCOMPARE(f.navigator->calls, QStringList{"pop"});
        QVERIFY(!f.auth().state().pendingOnOtp);
    }

    // Each row pairs a name with the translation key of the expected message. Blanks are trimmed
    // before the length check, so "  A  " counts one letter and is too short. The Dari and Pashto
    // names, a zero-width non-joiner, combining marks and Latin letters pass; digits of either
    // script and symbols do not.
    void nameValidator_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key"); // empty: valid
        QTest::newRow("empty") << ""
                               << "complete_profile.name_required";
        QTest::newRow("blanks only") << "   "
                                     << "complete_profile.name_required";
        QTest::newRow("one letter") << "A"
                                    << "complete_profile.name_too_short";
        QTest::newRow("one letter in blanks") << "  A  "
                                              << "complete_profile.name_too_short";
        QTest::newRow("two letters") << "Al"
                                     << "";
        QTest::newRow("hyphen and apostrophe") << "Abd-al O'Hara"
                                               << "";
        QTest::newRow("Dari") << QString::fromUtf8("مریم سادات") << "";
        QTest::newRow("Pashto") << QString::fromUtf8("ملالۍ یوسفزۍ") << "";
        QTest::newRow("zero-width non-joiner") << QString::fromUtf8("مهر\u200Cالدین") << "";
        QTest::newRow("combining marks") << QString::fromUtf8("مُحَمَّد") << "";
        QTest::newRow("Latin with a combining accent") << QString::fromUtf8("Jose\u0301") << "";
        QTest::newRow("a digit") << "Ahmad 2"
                                 << "complete_profile.name_invalid";
        QTest::newRow("Persian digit") << QString::fromUtf8("احمد ۲") << "complete_profile.name_invalid";
        QTest::newRow("symbol") << "Ahmad!"
                                << "complete_profile.name_invalid";
        QTest::newRow("at sign") << "a@b"
                                 << "complete_profile.name_invalid";
    }
    void nameValidator() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        // The validator is called directly and returns no value for a valid name, so that case is
        // compared with an empty string; otherwise the result is compared with the key's
        // translated text.
        const std::optional<QString> message = FormCompleteProfile::_nameValidator(name);
        QCOMPARE(message.value_or(QString()), key.isEmpty() ? QString() : kit::tr(key));
    }

    // The name goes into the sign-in state as typed, blanks included, and the location page opens.
    void nameStepSavesAndPushesTheLocation() {
        Fixture f;
        f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::newUser});
        testsupport::await(f.auth().authenticate("+93700000150"));
        f.open<ScreenCompleteProfile>();
        // The first click comes with no name, so only the required error shows.
        auto* continueButton = f.find<QAbstractButton>("completeProfileContinue");
        continueButton->click();
        QCOMPARE(f.find<AppTextField>("completeProfileName")->errorText(),
                 AppStrings::completeProfileNameRequired());
        QCOMPARE(f.navigator->calls, QStringList());
        QTest::keyClicks(f.find<AppTextField>("completeProfileName")->lineEdit(), "Mariam ");
        continueButton->click();
        QCOMPARE(f.navigator->calls, QStringList{"push /set_location"});
        // The trailing blank is kept: the saved name is exactly the typed "Mariam ".
        QCOMPARE(f.auth().state().params.userData->fullName, QStringLiteral("Mariam "));
    }

    // The location page is pushed over the name step: its back button leads there again, so that
    // a mistyped name can be mended. Opened as the first page it has nowhere to go back to.
    void setLocationBackWhenPushed_data() {
        QTest::addColumn<bool>("pushed");
        QTest::newRow("pushed: back button, pops") << true;
        QTest::newRow("first page: no back button") << false;
    }
    void setLocationBackWhenPushed() {
        QFETCH(bool, pushed);
        Fixture f;
        // The location holder is settled before the page opens; poppable tells the page whether
        // there is a page beneath it.
        f.settleMap();
        f.navigator->poppable = pushed;
        f.open<ScreenSetLocation>();
        auto* back = f.find<QToolButton>("backButton");
        // The back button exists only when the navigator can pop.
        QCOMPARE(back != nullptr, pushed);
        if (!pushed)
            return;
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(f.navigator->calls, QStringList{"pop"});
    }

    // Outside the frames the title keeps the page's side margin: it starts where the content starts,
    // in either reading direction.
    void titlesStartWithTheContent_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<bool>("registration");
        QTest::newRow("set location en") << testsupport::kEnUs << false;
        QTest::newRow("set location fa") << testsupport::kFaAf << false;
        QTest::newRow("registration en") << testsupport::kEnUs << true;
        QTest::newRow("registration ps") << testsupport::kPsAf << true;
    }
    void titlesStartWithTheContent() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(bool, registration);
        useLanguage(locale);
        // Width 500 for all rows.
        Fixture f(500);
        f.settleMap();
        QWidget* content = nullptr;
        if (registration) {
            auto* screen = f.open<ScreenRegisterRestaurant>();
            QTRY_VERIFY(!screen->pages()->isMoving());
            content = f.find<AppTextField>("restaurantNameField");
        } else {
            content = f.open<ScreenSetLocation>()->findChild<SaveLocation*>();
        }
        QVERIFY(content);
        auto* title = f.find<QLabel>("titleText");
        QVERIFY(title);
        const bool rightToLeft = title->layoutDirection() == Qt::RightToLeft;
        // Distance from the reading start: from the left edge in left-to-right, from the right
        // edge in right-to-left. A title ending at x 479 in a 500-wide window starts 500 − 1 − 479
        // = 20 from the right. The title must start at least 20 in and within 4 pixels of the
        // content.
        auto leading = [&](QWidget* widget) {
            const QRect area(widget->mapTo(&f.window, QPoint(0, 0)), widget->size());
            return rightToLeft ? f.window.width() - 1 - area.right() : area.left();
        };
        QVERIFY2(
            leading(title) >= 20 && std::abs(leading(title) - leading(content)) <= 4,
            qPrintable(QStringLiteral("title %1, content %2").arg(leading(title)).arg(leading(content))));
    }

    // Each row gives how the platform is scripted, the expected address line, the expected error
    // line (empty for none) and the buttons shown, in order. A value that contains a dot is a
    // translation key; the others are literal text, such as the place's address and the
    // repository's message.
    void saveLocationFollowsTheLocationState_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("placed") << "placed" << kKabul.address << "" << QStringList{"saveLocationButton"};
        QTest::newRow("denied") << "denied"
                                << "location.permission_not_granted"
                                << "location.permission_denied"
                                << QStringList{"enableLocationButton", "retryLocationButton"};
        QTest::newRow("granted, no position")
            << "no position"
            << "location.permission_granted_no_location"
            << "position unavailable" << QStringList{"enableLocationButton"};
        QTest::newRow("platform fails")
            << "fails"
            << "location.permission_not_granted"
            << "error.location.request_failed" << QStringList{"enableLocationButton", "retryLocationButton"};
    }
    void saveLocationFollowsTheLocationState() {
        QFETCH(QString, platform);
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QStringList, buttons);
        Fixture f;
        // placed: the position is granted and the geocoder answers the place.
        if (platform == "placed") {
            testsupport::grantPosition(f.channels, kKabul.lat, kKabul.lng);
            f.mapRepo.places.answer(kKabul);
        } else if (platform == "denied") {
            f.channels.answer(kGeo, "isLocationServiceEnabled", true);
            f.channels.answer(kGeo, "checkPermission", "denied");
            f.channels.answer(kGeo, "requestPermission", "denied");
        } else if (platform == "no position") {
            testsupport::grantPosition(f.channels, 0, 0);
            f.mapRepo.places.fail(QStringLiteral("position unavailable"));
        } else {
            // Any other row: the platform fails the service check, which gives the request-failed
            // error.
            f.channels.fail(kGeo, "isLocationServiceEnabled");
        }
        f.settleMap();
        QList<PlaceInfo> saved;
        // The callback collects every place saved, so one click must give exactly one.
        f.put(new SaveLocation([&saved](const PlaceInfo& place) { saved << place; }, &f.window));
        QCOMPARE(f.text("locationText"), text.contains('.') ? kit::tr(text) : text);
        QCOMPARE(f.find<QLabel>("locationError") ? f.text("locationError") : QString(),
                 error.isEmpty() ? QString() : (error.contains('.') ? kit::tr(error) : error));
        QStringList shown;
        // The buttons are checked in a fixed order, so the list is equal only when exactly the
        // row's buttons show.
        for (const char* name : {"saveLocationButton", "enableLocationButton", "retryLocationButton"})
            if (f.find<QAbstractButton>(name))
                shown << name;
        QCOMPARE(shown, buttons);
        if (platform == "placed") {
            f.find<QAbstractButton>("saveLocationButton")->click();
            QCOMPARE(saved.size(), 1);
            QCOMPARE(saved.first().city, kKabul.city);
        }
    }

    // A platform that never gives the position: once the time limit passes the page shows its
    // failure and the retry, which waits again under a new limit; a late answer still shows.
    void placeThatNeverComesEndsInTheRetry() {
        Fixture f;
        testsupport::Gate position;
        // The service check and the permission check are answered at once; any other method, here
        // the position request, waits on the gate and then answers the place's coordinates.
        f.channels.messenger.setMethodHandler(
            kGeo, [gate = &position](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
                if (method == QLatin1String("isLocationServiceEnabled"))
                    co_return QVariant(true);
                if (method == QLatin1String("checkPermission"))
                    co_return QVariant(QStringLiteral("whileInUse"));
                co_await gate->wait();
                co_return QVariantMap{{QStringLiteral("latitude"), kKabul.lat},
                                      {QStringLiteral("longitude"), kKabul.lng},
                                      {QStringLiteral("accuracy"), 5.0}};
            });
        // Every geocode falls back to the place, so the late position still produces its address.
        f.mapRepo.places.fallback.value = kKabul;
        f.map();
        // Building the holder starts the request; the wait ends once the position request is
        // parked on the gate.
        QTRY_VERIFY(position.isWaited());
        auto timer = std::make_unique<testsupport::ManualOneShotTimer>();
        auto* limit = timer.get();
        // The time limit is injected as a manual one-shot timer, with no callback; the first delay
        // it records must be 20 seconds.
        f.put(new SaveLocation({}, &f.window, std::move(timer)));
        QCOMPARE(limit->delaysMs, QList<qint64>{20000});
        // While waiting, the enable button is disabled and there is no retry.
        QVERIFY(!f.find<QAbstractButton>("enableLocationButton")->isEnabled()); // busy
        QVERIFY(!f.find<QAbstractButton>("retryLocationButton"));

        // Firing the limit by hand ends the wait: the failure line shows, enable can be used
        // again, retry appears, and the timer is no longer running.
        limit->fire();
        QCOMPARE(f.text("locationError"), AppStrings::errorLocationRequestFailed());
        QVERIFY(f.find<QAbstractButton>("enableLocationButton")->isEnabled());
        auto* retry = f.find<QAbstractButton>("retryLocationButton");
        QVERIFY(retry);
        QVERIFY(!limit->isActive());
        // Retry restarts the timer with the same 20 seconds and clears the failure, back to the
        // busy look.
        retry->click();
        QVERIFY(limit->isActive());
        QCOMPARE(limit->delaysMs.last(), 20000);
        QVERIFY(!f.find<QLabel>("locationError"));
        QVERIFY(!f.find<QAbstractButton>("retryLocationButton"));
        QVERIFY(!f.find<QAbstractButton>("enableLocationButton")->isEnabled());

        // Opening the gate delivers the position request's answer after the limit has passed; its
        // address still shows and the timer stops.
        position.open();
        QTRY_COMPARE(f.text("locationText"), kKabul.address);
        QVERIFY(!limit->isActive());
        QVERIFY(!f.find<QLabel>("locationError"));
    }

    // The geocoder's address is outside text: without direction controls, and a word longer than
    // the page breaks instead of widening it.
    void geocodedAddressIsCleanedAndBreaks() {
        Fixture f(500);
        PlaceInfo place = kKabul;
        // A single 360-letter word, nine letters repeated 40 times, preceded by a right-to-left
        // override.
        const QString word = QStringLiteral("Shahrenaw").repeated(40);
        place.address = QStringLiteral("\u202E") + word;
        testsupport::grantPosition(f.channels, place.lat, place.lng);
        f.mapRepo.places.answer(place);
        f.settleMap();
        f.put(new SaveLocation({}, &f.window));
        // Lets pending layouts run, so the window's size reflects the long text.
        testsupport::settleViews();
        // The override is gone from the shown text; the window stays 500 wide and asks for no more
        // than that.
        QCOMPARE(f.text("locationText"), word);
        QCOMPARE(f.window.width(), 500);
        QVERIFY(f.window.minimumSizeHint().width() <= 500);
    }

    // In the registration's location step there is no save action: the address, and no button.
    void registrationLocationStepHasNoButton() {
        Fixture f;
        testsupport::grantPosition(f.channels, kKabul.lat, kKabul.lng);
        f.mapRepo.places.answer(kKabul);
        f.settleMap();
        // Built without a callback; with one, as in saveLocationFollowsTheLocationState, the
        // placed state shows a save button.
        f.put(new SaveLocation({}, &f.window));
        QCOMPARE(f.text("locationText"), kKabul.address);
        QVERIFY(!f.find<QAbstractButton>("saveLocationButton"));
        QVERIFY(!f.find<QAbstractButton>("enableLocationButton"));
    }

    void registrationStepsAndTheirChecks() {
        Fixture f;
        // The service check fails, so no place is known and the location step cannot be passed.
        f.channels.fail(kGeo, "isLocationServiceEnabled"); // no place yet
        f.settleMap();
        auto* screen = f.open<ScreenRegisterRestaurant>();
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 0);
        QVERIFY(f.find<QWidget>("registerNext"));
        QVERIFY(!f.find<QWidget>("registerSubmit"));

        // A name but no licence: the warning, and the step stays.
        QTest::keyClicks(f.find<AppTextField>("restaurantNameField")->lineEdit(), "B");
        // A name without a licence: the warning bar shows, and once the pages stop the step is
        // still 0.
        f.find<QAbstractButton>("registerNext")->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::businessLicenseRequired());
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 0);

        // A licence that is a document shows its name; a one-letter name is too short.
        const QString pdf = writeFile(files, "licence.pdf", "%PDF-1.4 licence");
        // The licence is set on the vendor holder directly; the picker then shows the file's name
        // and a document icon.
        f.vendor().setVendorLicense(kit::readPickedFile(pdf));
        QTRY_COMPARE(f.text("pickerFileName"), QStringLiteral("licence.pdf"));
        QVERIFY(f.find<QLabel>("pickerFileIcon"));
        // With the licence present, the one-letter name is now what stops the step.
        f.find<QAbstractButton>("registerNext")->click();
        QCOMPARE(f.find<AppTextField>("restaurantNameField")->errorText(),
                 AppStrings::restaurantNameTooShort());
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 0);
        QTest::keyClicks(f.find<AppTextField>("restaurantNameField")->lineEdit(), "a");
        f.find<QAbstractButton>("registerNext")->click();
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 1);
        // The name is stored in the vendor state when the step is passed.
        QCOMPARE(f.vendor().state().vendor.name, QStringLiteral("Ba"));

        // No place: step 2 cannot be passed; the third step cannot be reached by tapping.
        QVERIFY(!f.find<QAbstractButton>("registerNext")->isEnabled());
        // The indicator's third circle is clicked; step 2 has not been passed, so the pages do not
        // move.
        auto* indicator = screen->indicator();
        QTest::mouseClick(indicator, Qt::LeftButton, Qt::NoModifier, indicator->circleRect(2).center());
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 1);

        // Once a place is known, step 2 takes it.
        testsupport::grantPosition(f.channels, kKabul.lat, kKabul.lng);
        // After the platform is granted and the geocoder answers, asking for permission gives the
        // location holder a place, which enables next.
        f.mapRepo.places.answer(kKabul);
        testsupport::await(f.map().requestLocationPermission());
        QTRY_VERIFY(f.find<QAbstractButton>("registerNext")->isEnabled());
        f.find<QAbstractButton>("registerNext")->click();
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 2);
        // Passing step 2 copies the place's city and latitude into the vendor.
        QCOMPARE(f.vendor().state().vendor.city, kKabul.city);
        QCOMPARE(f.vendor().state().vendor.latitude, kKabul.lat);

        // Without cover and logo only the cover warning shows; without a type its message.
        auto* submit = f.find<QAbstractButton>("registerSubmit");
        // Submitting without cover or logo leaves the cover unset and shows the cover warning.
        submit->click();
        QCOMPARE(f.vendor().state().coverPhoto, std::nullopt);
        auto* messenger = kit::ScaffoldMessenger::of(&f.window);
        // The earlier licence bar may still be current, so the wait is for a bar with another
        // message before it is compared.
        QTRY_VERIFY(messenger->current() &&
                    messenger->current()->message() != AppStrings::businessLicenseRequired());
        QCOMPARE(f.snackBar(), AppStrings::restaurantImageRequired());
        const QString png = writeFile(files, "cover.png", testsupport::pngBytes(Qt::darkRed, 32));
        // The same 32-pixel picture serves as both cover and logo; with no type chosen, submit now
        // shows the type error and still sends nothing.
        f.vendor().setCoverPhoto(kit::readPickedFile(png));
        f.vendor().setLogo(kit::readPickedFile(png));
        submit->click();
        QVERIFY(f.find<QLabel>("vendorTypeError"));
        QCOMPARE(f.text("vendorTypeError"), AppStrings::pleaseSelectVendorType());
        QCOMPARE(f.vendorRepo.sent.size(), 0);

        // The type box is the app's drop-down: at its end only the chevron, 12 in from the edge,
        // on the field's fill (no box of the platform's drawn there).
        auto* typeBox = f.find<QComboBox>("vendorTypeBox");
        // The box must be the app's drop-down, not a plain combo box.
        QVERIFY(qobject_cast<AppDropDown*>(typeBox));
        const QImage drawn = typeBox->grab().toImage();
        // The fill is sampled 3 pixels in from the right edge at mid-height, where only the
        // field's background lies.
        const int fill = qGray(drawn.pixel(drawn.width() - 3, drawn.height() / 2));
        // Collects each of the last 48 columns that has a pixel, outside the top and bottom 2
        // rows, whose grey differs from the fill by more than 40.
        QList<int> endInk;
        for (int x = drawn.width() - 48; x < drawn.width(); ++x)
            for (int y = 2; y < drawn.height() - 2; ++y)
                if (std::abs(qGray(drawn.pixel(x, y)) - fill) > 40) {
                    endInk << x;
                    break;
                }
        QVERIFY(!endInk.isEmpty());
        // All ink must lie in the 18 columns that end 12 in from the edge: for a 300-wide box,
        // columns 270 to 287.
        QVERIFY2(endInk.first() >= drawn.width() - 12 - 18 && endInk.last() < drawn.width() - 12,
                 qPrintable(QStringLiteral("ink from %1 to %2 of %3")
                                .arg(endInk.first())
                                .arg(endInk.last())
                                .arg(drawn.width())));

        // Letters never reach the number fields; an empty one gives its setter nothing.
        QTest::keyClicks(f.find<AppTextField>("minOrderField")->lineEdit(), "1a5b0");
        // Letters are dropped as they are typed: "1a5b0" leaves 150.
        QCOMPARE(f.find<AppTextField>("minOrderField")->text(), QStringLiteral("150"));

        // Tapping the first step goes back to it.
        QTest::mouseClick(indicator, Qt::LeftButton, Qt::NoModifier, indicator->circleRect(0).center());
        // The first circle leads back to the first step, whose page is shown again.
        QTRY_VERIFY(!screen->pages()->isMoving());
        QCOMPARE(screen->currentStep(), 0);
        QVERIFY(f.find<StepBasicInfo>("StepBasicInfo"));
    }

    // The welcome dialog opens once, when this page's own registration has gone through; its
    // button leads home. A failure shows the error view, whose retry sends the same again.
    void welcomeOnceAfterOwnRegistration() {
        // Every field the registration asks for is set on the holders before the screen opens, so
        // the last step can be submitted at once.
        Fixture f;
        testsupport::grantPosition(f.channels, kKabul.lat, kKabul.lng);
        f.mapRepo.places.answer(kKabul);
        f.settleMap();
        const QString png = writeFile(files, "logo.png", testsupport::pngBytes(Qt::darkGreen, 32));
        f.vendor().setVendorLicense(kit::readPickedFile(png));
        f.vendor().setCoverPhoto(kit::readPickedFile(png));
        f.vendor().setLogo(kit::readPickedFile(png));
        f.vendor().setName("Bagh-e Bala");
        f.vendor().setVendorType(VendorType::coffeeshop);
        f.vendor().setLocation(kKabul);
        auto* screen = f.open<ScreenRegisterRestaurant>();
        // Moves straight to the third step.
        screen->moveTo(2);
        QTRY_VERIFY(!screen->pages()->isMoving());
        // The first submission is held and then fails: the loading view shows, then the error
        // view, with no dialog.
        auto failed = f.vendorRepo.steps.failLater(QStringLiteral("The registration failed."));
        f.find<QAbstractButton>("registerSubmit")->click();
        QTRY_VERIFY(f.find<QWidget>("registerLoading"));
        failed->open();
        QTRY_VERIFY(f.find<QWidget>("registerError"));
        QVERIFY(!testsupport::modalContent(&f.window));

        // The retry's submission is held and then answered true: loading again, then the welcome
        // dialog.
        auto passed = f.vendorRepo.steps.answerLater(true);
        auto* retry = f.find<QWidget>("registerError")->findChild<QAbstractButton*>();
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(f.find<QWidget>("registerLoading"));
        passed->open();
        QTRY_VERIFY(testsupport::modalContent(&f.window));
        // Two submissions were sent, and the retried one carries the same type.
        QCOMPARE(f.vendorRepo.sent.size(), 2);
        QCOMPARE(f.vendorRepo.sent[1].request.vendorType, std::optional<VendorType>(VendorType::coffeeshop));
        QVERIFY(f.find<QWidget>("registerSteps"));
        // A later publication (a rebuild) opens no second dialog.
        f.vendor().setName("Bagh-e Bala Kabob");
        // Changing the name publishes a new vendor state; after its events there is still one
        // overlay.
        QCoreApplication::processEvents();
        QCOMPARE(f.window.findChildren<kit::ModalOverlay*>().size(), 1);
        auto* ok = testsupport::modalContent(&f.window)->findChild<QAbstractButton*>("welcomeOk");
        ok->click();
        // The dialog's button navigates home and the dialog closes.
        QTRY_COMPARE(f.navigator->calls, QStringList{"go /"});
        QTRY_VERIFY(!testsupport::modalContent(&f.window));
    }

    // Entering in a loaded state (the restaurant was loaded elsewhere) opens no dialog, and a
    // failed load is not offered as a registration to retry.
    void otherOperationsOfTheVendorStateAreNotThisPages() {
        Fixture f;
        f.channels.fail(kGeo, "isLocationServiceEnabled");
        f.settleMap();
        // A vendor loaded by fetchVendor, not by this page's own submission.
        Vendor loaded = Vendor::empty();
        loaded.name = QStringLiteral("Demo Kabob House");
        f.vendorRepo.vendors.answer(loaded);
        testsupport::await(f.vendor().fetchVendor());
        QCOMPARE(f.vendor().state().status, VendorStatusRequest::loaded);
        f.open<ScreenRegisterRestaurant>();
        // Two rounds of events give any deferred reaction to the loaded state its chance to open a
        // dialog.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!testsupport::modalContent(&f.window));
        QVERIFY(f.find<QWidget>("registerSteps"));

        // A failed fetch puts the vendor state in error, but the page keeps its steps, shows no
        // error view and sends no registration.
        f.vendorRepo.vendors.fail(QStringLiteral("The restaurant could not be loaded."));
        testsupport::await(f.vendor().fetchVendor());
        QCOMPARE(f.vendor().state().status, VendorStatusRequest::error);
        QVERIFY(!f.find<QWidget>("registerError"));
        QVERIFY(f.find<QWidget>("registerSteps"));
        QCOMPARE(f.vendorRepo.sent.size(), 0);
    }

    void cancelledPickKeepsThePickedFile() {
        Fixture f;
        f.channels.fail(kGeo, "isLocationServiceEnabled");
        f.settleMap();
        const QString pdf = writeFile(files, "licence.pdf", "%PDF-1.4 licence");
        // The file selector's open request answers with the licence's path.
        f.channels.answer(kit::FileSelector::kChannel, "openFile", QStringList{pdf});
        f.open<ScreenRegisterRestaurant>();
        testsupport::showActive(&f.window);
        // Waits for the picker's options dialog and clicks the named option in it.
        auto choose = [&f](const char* option) {
            QTRY_VERIFY(testsupport::modalContent(&f.window));
            testsupport::clickThroughWindow(
                testsupport::modalContent(&f.window)->findChild<QAbstractButton*>(option));
        };
        // The first pick chooses the file: the state then holds its name and the dialog closes.
        testsupport::clickThroughWindow(f.find<QWidget>("licencePicker"));
        choose("pickerOptionFile");
        QTRY_COMPARE(f.vendor().state().vendorLicense ? f.vendor().state().vendorLicense->name : QString(),
                     QStringLiteral("licence.pdf"));
        QTRY_VERIFY(!testsupport::modalContent(&f.window));
        // The second pick is cancelled: the dialog closes and the earlier file stays, both in the
        // state and on the picker.
        testsupport::clickThroughWindow(f.find<QWidget>("licencePicker"));
        choose("pickerCancel");
        QTRY_VERIFY(!testsupport::modalContent(&f.window));
        QCOMPARE(f.vendor().state().vendorLicense->name, QStringLiteral("licence.pdf"));
        QCOMPARE(f.text("pickerFileName"), QStringLiteral("licence.pdf"));
    }

    void screenshots_data() {
        // Two rows, English and Dari; their name column, read below as the suffix, is "en" or "fa"
        // and names the pictures.
        testsupport::addShotRows(
            {{"English", testsupport::kEnUs, 0, "en"}, {"Dari", testsupport::kFaAf, 0, "fa"}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, name);
        // Each picture's name gets this suffix, so the pictures of both languages sit side by
        // side.
        const QString& suffix = name;
        useLanguage(locale);
        const auto shot = [&suffix](QWidget* window, const QString& picture) {
            testsupport::saveScreenshot(window, picture + QLatin1Char('_') + suffix);
        };
        // The sign-in page, wide at 1280 and stacked at 500.
        for (int width : {1280, 500}) {
            Fixture f(width, 800);
            f.open<ScreenAuth>();
            QVERIFY(f.find<FormAuth>("FormAuth"));
            shot(&f.window, QStringLiteral("sign_in_%1").arg(width));
        }
        {
            Fixture f(500, 800);
            // Every login fails with the app's own message, so the error line shows it.
            f.authRepo.logins.fail(AppStrings::errorAuthLoginFailed());
            f.open<ScreenAuth>();
            QTest::keyClicks(f.find<AppPhoneField>("authPhoneField")->input()->edit(), "700000001");
            f.find<QAbstractButton>("authContinue")->click();
            QTRY_VERIFY(f.find<QLabel>("authError"));
            shot(&f.window, QStringLiteral("sign_in_error_500"));
        }
        {
            Fixture f(900, 800);
            f.reachCodeStep();
            f.open<ScreenAuth>();
            QTRY_VERIFY(f.find<kit::OtpBoxes>("otpBoxes"));
            // Three Persian digits are typed into the code boxes; with fewer than six nothing is
            // sent, and the picture waits until the boxes' animation ends.
            testsupport::typeText(f.find<kit::OtpBoxes>("otpBoxes"), QString::fromUtf8("۱۲۳"));
            QTRY_VERIFY(!f.find<kit::OtpBoxes>("otpBoxes")->isAnimating());
            shot(&f.window, QStringLiteral("otp"));
            // The next three digits make six, and the completion fails with the invalid-code
            // message, which shows the error line.
            f.authRepo.steps.fail(AppStrings::errorAuthInvalidOtp());
            testsupport::typeText(f.find<kit::OtpBoxes>("otpBoxes"), "456");
            QTRY_VERIFY(f.find<QWidget>("otpError"));
            QTRY_VERIFY(!f.find<kit::OtpBoxes>("otpBoxes")->isAnimating());
            // The error line has faded in.
            QTRY_VERIFY(!f.find<QWidget>("otpError")->graphicsEffect() ||
                        !f.find<QWidget>("otpError")->graphicsEffect()->isEnabled() ||
                        qobject_cast<QGraphicsOpacityEffect*>(f.find<QWidget>("otpError")->graphicsEffect())
                                ->opacity() >= 1.0);
            shot(&f.window, QStringLiteral("otp_error"));
        }
        {
            Fixture f(900, 700);
            f.authRepo.logins.answer(AuthResponse{QStringLiteral("sent"), AuthType::newUser});
            testsupport::await(f.auth().authenticate("+93700000150"));
            f.open<ScreenAuth>();
            QTRY_VERIFY(f.find<QAbstractButton>("completeProfileContinue"));
            // Continue with no name puts the required error into the picture.
            f.find<QAbstractButton>("completeProfileContinue")->click();
            shot(&f.window, QStringLiteral("complete_profile"));
        }
        // The location page pictured both placed and denied, scripted as in
        // saveLocationFollowsTheLocationState.
        for (const QString& platform : {QStringLiteral("placed"), QStringLiteral("denied")}) {
            Fixture f(900, 700);
            if (platform == "placed") {
                testsupport::grantPosition(f.channels, kKabul.lat, kKabul.lng);
                f.mapRepo.places.answer(kKabul);
            } else {
                f.channels.answer(kGeo, "isLocationServiceEnabled", true);
                f.channels.answer(kGeo, "checkPermission", "denied");
                f.channels.answer(kGeo, "requestPermission", "denied");
            }
            f.settleMap();
            f.open<ScreenSetLocation>();
            shot(&f.window, QStringLiteral("set_location_") + platform);
        }
        for (int width : {900, 500}) {
            Fixture f(width, 820);
            testsupport::grantPosition(f.channels, kKabul.lat, kKabul.lng);
            f.mapRepo.places.answer(kKabul);
            f.settleMap();
            // Writing the licence again in each pass replaces the same file.
            const QString pdf = writeFile(files, "licence.pdf", "%PDF-1.4 licence");
            const QString cover = files.filePath("cover.png");
            // A 480 by 240 picture in one colour is saved as the cover; its format follows the
            // .png suffix.
            QImage picture(480, 240, QImage::Format_RGB32);
            picture.fill(QColor(0xC8, 0x6B, 0x2A));
            QVERIFY(picture.save(cover));
            auto* screen = f.open<ScreenRegisterRestaurant>();
            // The restaurant's name is typed in the row's language.
            testsupport::typeText(f.find<AppTextField>("restaurantNameField")->lineEdit(),
                                  suffix == "fa" ? QString::fromUtf8("کباب باغ بالا")
                                                 : QStringLiteral("Bagh-e Bala Kabob"));
            shot(&f.window, QStringLiteral("register_step1_empty_%1").arg(width));
            f.vendor().setVendorLicense(kit::readPickedFile(pdf));
            shot(&f.window, QStringLiteral("register_step1_%1").arg(width));
            f.find<QAbstractButton>("registerNext")->click();
            QTRY_VERIFY(!screen->pages()->isMoving());
            QCOMPARE(screen->currentStep(), 1);
            shot(&f.window, QStringLiteral("register_step2_%1").arg(width));
            f.find<QAbstractButton>("registerNext")->click();
            QTRY_VERIFY(!screen->pages()->isMoving());
            QCOMPARE(screen->currentStep(), 2);
            f.vendor().setCoverPhoto(kit::readPickedFile(cover));
            shot(&f.window, QStringLiteral("register_step3_%1").arg(width));
            // The welcome dialog is pictured only at 900: the logo is set, the first vendor type
            // is picked, and the submission is answered true.
            if (width == 900) {
                f.vendor().setLogo(kit::readPickedFile(cover));
                f.find<QComboBox>("vendorTypeBox")->setCurrentIndex(0);
                f.vendorRepo.steps.answer(true);
                f.find<QAbstractButton>("registerSubmit")->click();
                QTRY_VERIFY(testsupport::modalContent(&f.window));
                shot(&f.window, QStringLiteral("register_welcome"));
            }
        }
    }
};

// QTEST_MAIN makes the application object and runs the private slots in order; the .moc include
// supplies the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestSignInScreens)
#include "test_sign_in_screens.moc"
