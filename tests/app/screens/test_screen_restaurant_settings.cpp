/*
 * Widget tests for the restaurant settings tab. Each slot builds a Fixture that provides a
 * VendorCubit and a MapCubit on a host window, opens ScreenRestaurantSettings inside a scroll
 * area, then drives its form, pickers and location editor. It checks field texts, toasts and the
 * requests recorded by the fake vendor repository. The fixture scripts the location service as off
 * before anything starts, and open() waits for the map holder to stop loading before it builds the
 * tab. The location editor's search timers are injected as manual one-shot timers, so a test fires
 * the search delay itself. One slot instead runs the real vendor repository against a signed-in
 * service process and reads that service's request log.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/fake_repo_map.h"
#include "support/fake_repo_vendor.h"
#include "support/manual_one_shot_timer.h"
#include "support/screen_test.h"
#include "support/sign_in_screens.h"
#include "support/signed_in_service.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <presentation/components/app_elevated_button.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/dotted_picker_box.h>
#include <presentation/components/loading_state.h>
#include <presentation/components/text_alignment.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/restaurant_settings/form_update_resturant.h>
#include <presentation/screens/restaurant_settings/screen_restaurant_settings.h>
#include <presentation/screens/restaurant_settings/update_location.h>
#include <presentation/themes/app_fonts.h>

#include <kit/core/support/file_selector.h>
#include <kit/core/support/geolocation.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/toast.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;

namespace {

// Channel name used to script the location service's answers through the fake channels.
const QString kGeo = kit::Geolocation::kChannel;
// Requests logged under this path are the profile updates that updateSendsTheFormAsTyped inspects.
const QString kDetails = QStringLiteral("/api/vendor/vendor-details/");
// The place that fake searches and position lookups return; its address and coordinates are what
// the location checks compare against.
const PlaceInfo kKabul{"Afghanistan", "Kabul", "Kabul", 34.5553, 69.2075, "Shahr-e Naw, Kabul, Afghanistan"};

// Builds the profile from JSON, with only is_approved varying so the licence tests can flip it.
// The field checks rely on its other values: minimum order 150, reward 5.5, mfdd 8.
Vendor storedVendor(bool approved = true) {
    return Vendor::fromJson(nlohmann::json::parse(std::string(R"({
        "id": 11, "vendor_name": "Demo Kabob House", "latitude": 34.5281, "longitude": 69.1723,
        "city": "kabul", "is_approved": )") + (approved ? "true" : "false") +
                                                  R"(, "reward_percentage": 5.5,
        "vendor_type": 1, "mfdd": 8, "mfcfd": 3, "min_order_price": 150, "delivery_fee_km": 20})"));
}

// Returns the first part of the logged form whose "name" matches. When there is none it returns an
// empty object, so ["value"] gives an empty string and a QCOMPARE fails rather than crashes.
QJsonObject partNamed(const QJsonObject& line, const QString& name) {
    for (const auto& part : line["form"].toArray())
        if (part.toObject()["name"].toString() == name)
            return part.toObject();
    return {};
}

// Part names in log order, duplicates kept; the tests use it to prove that a field was left out of
// a request.
QStringList partNames(const QJsonObject& line) {
    QStringList names;
    for (const auto& part : line["form"].toArray())
        names << part.toObject()["name"].toString();
    return names;
}

// A window providing the vendor and location holders, with the tab in a scrolling area as the
// restaurant frame holds it. The location holder's own start finds the location service off.
struct Fixture {
    testsupport::FakeChannels channels;
    testsupport::FakeRepoVendor fakeRepo;
    testsupport::FakeRepoMap mapRepo;
    // The repository the VendorCubit is built over. It defaults to fakeRepo, but open() always
    // scripts fakeRepo, so a caller passing another repository must call open(std::nullopt).
    RepoVendor* repo = &fakeRepo;
    QWidget window;
    QScrollArea* scroll = nullptr;
    ScreenRestaurantSettings* screen = nullptr;
    // Raw pointers only: the screen owns the timers that the factory in open() hands it.
    QList<testsupport::ManualOneShotTimer*> timers; // the location editors' search timers, newest last

    // The location service answers are scripted before the holders are provided, so the map
    // holder's own start finds the service off. The repositories and channels are declared before
    // window, so they outlive it and anything provided on it.
    explicit Fixture(int width = 1100, int height = 1500, RepoVendor* repository = nullptr) {
        if (repository)
            repo = repository;
        channels.answer(kGeo, "isLocationServiceEnabled", false);
        channels.answer(kGeo, "requestLocationService", false);
        kit::provide<VendorCubit>(&window, [this](QWidget*) { return std::make_unique<VendorCubit>(*repo); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(mapRepo); });
        auto* column = new QVBoxLayout(&window);
        // Zero margins let the scroll area take the full window width, which the 460-pixel test
        // relies on to force narrow rows.
        column->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(&window);
        // A resizable widget makes the tab follow the viewport's width instead of its own size
        // hint; without it, labels would not wrap in a narrow window.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        column->addWidget(scroll);
        window.resize(width, height);
    }
    // Resolves the holder provided on the window; every test reaches the vendor state through
    // this.
    VendorCubit& vendors() { return kit::lookup<VendorCubit>(&window); }
    MapCubit& map() { return kit::lookup<MapCubit>(&window); }
    // Opens the tab on a loaded profile.
    ScreenRestaurantSettings* open(const std::optional<Vendor>& vendor = storedVendor()) {
        // With a profile given, the fake answers it and the fetch is awaited, so the holder is
        // already loaded when the tab is built. Passing nullopt skips the fetch, leaving the state
        // as it was.
        if (vendor) {
            fakeRepo.vendors.answer(*vendor);
            testsupport::await(vendors().fetchVendor());
        }
        // The location holder's own start ends before the tab opens.
        if (!QTest::qWaitFor([this] { return map().state().status != MapStatus::loading; }, 5000))
            qWarning("the location holder did not settle");
        // Each timer the screen asks for is recorded, newest last, so a test reaches the current
        // search timer through timers.last().
        screen = new ScreenRestaurantSettings(&window, [this] {
            auto timer = std::make_unique<testsupport::ManualOneShotTimer>();
            timers << timer.get();
            return timer;
        });
        scroll->setWidget(screen);
        window.show();
        // Lets layout and queued state delivery run, so checks right after open() see the built
        // tab.
        QCoreApplication::processEvents();
        return screen;
    }
    // Matches by object name and yields null when no visible widget matches; the tests use that
    // null to check that a section is absent.
    template <typename T> T* visible(const char* name) const {
        return testsupport::visibleChild<T>(&window, name);
    }
    AppTextField* field(const char* name) const { return visible<AppTextField>(name); }
    // Clears the field, then types key by key, so the field's input filter applies; typing "abc"
    // into a digits-only field leaves it empty.
    void type(const char* name, const QString& text) {
        QLineEdit* line = field(name)->lineEdit();
        line->clear();
        testsupport::typeText(line, text);
    }
    QAbstractButton* updateButton() const { return visible<QAbstractButton>("updateButton"); }
    // Returns an empty string when no toast is up, so a test can first prove nothing is shown and
    // then wait for a text.
    QString toast() {
        QWidget* current = kit::Toast::current(&window);
        return current ? current->findChild<QLabel*>("toastText")->text() : QString();
    }
    // Null while the location editor is replaced by its loading view, which
    // useMyLocationThenUpdate waits on.
    QLineEdit* search() const { return visible<QLineEdit>("locationSearch"); }
};

} // namespace

// Each slot owns its Fixture, so no window, holder or fake carries over from one test to the next.
class TestScreenRestaurantSettings : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    // Fonts are installed once for all slots, since the layout and pixel checks depend on them.
    void initTestCase() { useAppFonts(); }
    // English is restored before each slot because the locale-driven rows switch language.
    void init() { useLanguage(testsupport::kEnUs); }

    // The form against the stand-in: what the vendor typed is what the update carries, a cleared
    // number keeps the stored one, and the reward is not part of it.
    void updateSendsTheFormAsTyped() {
        // Static, so the service object lasts until the process ends rather than just this slot.
        static testsupport::SignedInService service;
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        service.reset();
        // The real repository over the service's client, so the form checked below is the one the
        // app actually builds.
        RepoVendorImpl repo(service.client(), LoggerService::instance());
        Fixture f(1100, 1500, &repo);
        // nullopt because fakeRepo is not the repository in use; the fetch is awaited after the
        // tab exists instead.
        f.open(std::nullopt);
        testsupport::await(f.vendors().fetchVendor());
        QCoreApplication::processEvents();
        // The fields came from the state when the form was made, before the profile arrived.
        QCOMPARE(f.field("restaurantNameField")->text(), QString());
        // Deleting the tab and reopening it builds a new form from the now-loaded profile.
        delete f.screen;
        f.open(std::nullopt);
        QCOMPARE(f.field("restaurantNameField")->text(), QStringLiteral("Demo Kabob House"));
        QCOMPARE(f.field("minOrderPriceField")->text(), QStringLiteral("150"));
        QCOMPARE(f.field("rewardPercentageField")->text(), QStringLiteral("5.5"));
        QVERIFY(!f.visible<QWidget>("licenceSection")); // approved
        // Marks the log here, so only the requests from this point on are counted below.
        service.service.markLog();
        f.type("restaurantNameField", "Bagh-e Bala Kabob");
        f.type("deliveryFeeField", "25");
        // The emptied field must not send an empty value; the PATCH carries the stored 150.
        f.field("minOrderPriceField")->lineEdit()->clear();
        // A publication before the save (the frame's profile fetch, say) leaves the typed text.
        f.vendors().setMaxFoodDeliveryDistance(9);
        QCOMPARE(f.field("deliveryFeeField")->text(), QStringLiteral("25"));
        f.updateButton()->click();
        QTRY_COMPARE(f.vendors().state().status, VendorStatusRequest::updated);
        const QList<QJsonObject> lines = service.service.requestsTo(kDetails);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["method"].toString(), QStringLiteral("PATCH"));
        QCOMPARE(partNamed(lines[0], "vendor_name")["value"].toString(), QStringLiteral("Bagh-e Bala Kabob"));
        QCOMPARE(partNamed(lines[0], "delivery_fee_km")["value"].toString(), QStringLiteral("25"));
        QCOMPARE(partNamed(lines[0], "min_order_price")["value"].toString(), QStringLiteral("150"));
        QCOMPARE(partNamed(lines[0], "mfdd")["value"].toString(), QStringLiteral("8"));
        QVERIFY(!partNames(lines[0]).contains("reward_percentage"));
        QTRY_COMPARE(f.toast(), AppStrings::restaurantSettingsUpdateSuccess());
        // Reading the profile back through the repository shows the service stored the change, not
        // just that a request was sent.
        const Vendor stored = testsupport::await(repo.fetchVendors());
        QCOMPARE(stored.name, QStringLiteral("Bagh-e Bala Kabob"));
        QCOMPARE(stored.deliveryFeeKm, std::optional<qint64>(25));
    }

    void messagesPerOutcome_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure"); // empty: it succeeds
        QTest::addColumn<QString>("toast");
        // On failure, the toast shows the message exactly as the repository reported it; on
        // success, it shows a fixed string from AppStrings.
        QTest::newRow("updated") << "update"
                                 << "" << AppStrings::restaurantSettingsUpdateSuccess();
        QTest::newRow("update failed") << "update"
                                       << "Name already taken"
                                       << "Name already taken";
        QTest::newRow("location saved") << "location"
                                        << "" << AppStrings::restaurantSettingsLocationSuccess();
        QTest::newRow("location failed") << "location"
                                         << "Outside the service area"
                                         << "Outside the service area";
        QTest::newRow("profile fetch failed") << "fetch"
                                              << "Connection lost"
                                              << "Connection lost";
    }
    // Runs one outcome per row: a failure is scripted if given, the operation is triggered, and
    // the toast is awaited.
    void messagesPerOutcome() {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        QFETCH(QString, toast);
        Fixture f;
        f.open();
        QCOMPARE(f.toast(), QString());
        // Profile fetches fail through the vendors answer; update and location share the steps
        // answer.
        if (!failure.isEmpty()) {
            if (operation == "fetch")
                f.fakeRepo.vendors.fail(failure);
            else
                f.fakeRepo.steps.fail(failure);
        }
        // Any operation other than update or location falls through to a profile fetch.
        if (operation == "update")
            f.updateButton()->click();
        else if (operation == "location")
            f.vendors().updateLocation(kKabul);
        else
            f.vendors().fetchVendor();
        QTRY_COMPARE(f.toast(), toast);
        if (operation == "update" && !failure.isEmpty()) // also the submit section's error line
            QTRY_VERIFY(f.visible<QLabel>("submitSection") || f.window.findChild<QWidget*>("submitSection"));
        if (operation == "location") // the editor is back, its search empty
            QTRY_VERIFY(f.search() && f.search()->text().isEmpty());
    }

    // What the holder held when the tab opened is no news: no toast for it.
    void nothingShownForTheStateAtCreation() {
        Fixture f;
        // The failed update happens before the tab exists, so the state at creation is
        // failedUpdate.
        f.fakeRepo.steps.fail("Name already taken");
        f.fakeRepo.vendors.answer(storedVendor());
        testsupport::await(f.vendors().fetchVendor());
        testsupport::await(f.vendors().updateVendor());
        QCOMPARE(f.vendors().state().status, VendorStatusRequest::failedUpdate);
        // nullopt avoids a second fetch, which would replace the failedUpdate status before the
        // tab sees it.
        f.open(std::nullopt);
        QCoreApplication::processEvents();
        QCOMPARE(f.toast(), QString());
        // The form is still present, so the failed state at creation did not replace it.
        QVERIFY(f.updateButton());
    }

    void nameValidation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The rows cover an empty name, a single letter, and " B", which must pass.
        QTest::newRow("empty") << "" << AppStrings::restaurantNameRequired();
        QTest::newRow("one letter") << "A" << AppStrings::restaurantNameTooShort();
        QTest::newRow("blank and letter") << " B"
                                          << "";
    }
    // For " B", the request carries the name with its leading blank, as typed.
    void nameValidation() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f;
        f.open();
        f.type("restaurantNameField", name);
        f.updateButton()->click();
        QCOMPARE(f.field("restaurantNameField")->errorText(), message);
        // A request is sent only when the name passes; a validation error blocks it.
        QCOMPARE(f.fakeRepo.sent.size(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty())
            QCOMPARE(f.fakeRepo.sent.at(0).request.vendorName, name);
    }

    void rewardIsShownAsADecimalNotEdited() {
        Fixture f;
        f.open();
        AppTextField* reward = f.field("rewardPercentageField");
        QCOMPARE(reward->text(), QStringLiteral("5.5"));
        QVERIFY(reward->lineEdit()->isReadOnly());
        // The decimal keyboard's filter keeps the dot, so a reward such as 2.5 survives input
        // filtering.
        QCOMPARE(AppTextField::filterInput(KeyboardType::numberDecimal, "2.5"), QStringLiteral("2.5"));
        f.type("minOrderPriceField", "abc"); // digits only: nothing typed
        f.updateButton()->click();
        QCOMPARE(f.fakeRepo.sent.size(), 1);
        // The filtered-away minimum order falls back to the stored 150.
        QCOMPARE(f.fakeRepo.sent.at(0).request.minOrderPrice, std::optional<qint64>(150));
        // The reward is only displayed; the holder's value stays 5.5.
        QCOMPARE(f.vendors().state().vendor.rewardPercentage, 5.5);
        // Read-only, it keeps the box of the fields beside it, only its ink is quieter.
        QTRY_COMPARE(reward->lineEdit()->height(), f.field("minOrderPriceField")->lineEdit()->height());
        QCOMPARE(reward->lineEdit()->sizeHint(), f.field("minOrderPriceField")->lineEdit()->sizeHint());
    }

    void licenceOnlyWhileNotApproved() {
        Fixture f;
        // An unapproved profile shows the licence section and its picker.
        f.open(storedVendor(false));
        QVERIFY(f.visible<QWidget>("licenceSection"));
        QVERIFY(f.visible<QWidget>("licencePicker"));
        // A refetch that turns the profile approved hides the section without reopening the tab,
        // so the tab follows later states.
        f.fakeRepo.vendors.answer(storedVendor(true));
        testsupport::await(f.vendors().fetchVendor());
        QCoreApplication::processEvents();
        QVERIFY(!f.visible<QWidget>("licenceSection"));
    }

    // A picture chosen in the file dialog is kept for the next update and previewed; a cancelled
    // dialog changes nothing.
    void picturesAndLicenceFromTheFileDialog() {
        Fixture f;
        f.open(storedVendor(false));
        QTemporaryDir dir;
        const QString cover = dir.filePath("front.png");
        QFile file(cover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testsupport::pngBytes(Qt::darkGreen, 32));
        file.close();
        // The file dialog's answer is scripted before the click, so the picker gets this path
        // back.
        f.channels.answer(kit::FileSelector::kChannel, "openFile", QStringList{cover});
        QTest::mouseClick(f.visible<QWidget>("coverPicker"), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(f.vendors().state().coverPhoto.has_value());
        QCOMPARE(f.vendors().state().coverPhoto->name, QStringLiteral("front.png"));
        QVERIFY(f.vendors().state().coverPhoto->bytes.has_value()); // read for the preview and upload
        // Several coverPicker widgets can exist at once, so the first non-hidden one counts; if
        // none is found, the lambda reports the invitation look.
        const auto coverShows = [&f] { // the box in place now, the replaced one being hidden
            for (QWidget* tap : f.window.findChildren<QWidget*>("coverPicker"))
                if (!tap->isHidden())
                    return tap->findChild<DottedPickerBox*>()->shows();
            return DottedPickerBox::Shows::invitation;
        };
        QTRY_COMPARE(coverShows(), DottedPickerBox::Shows::file);
        // A null answer stands for a cancelled dialog.
        f.channels.answer(kit::FileSelector::kChannel, "openFile", QVariant());
        QTRY_VERIFY(f.visible<QWidget>("licencePicker"));
        QTest::mouseClick(f.visible<QWidget>("licencePicker"), Qt::LeftButton, {}, QPoint(20, 20));
        // Two openFile calls show the licence dialog really was asked, and did not just go
        // unanswered.
        QTRY_COMPARE(f.channels.calls.count(kit::FileSelector::kChannel + " openFile"), 2);
        QCoreApplication::processEvents();
        QVERIFY(!f.vendors().state().vendorLicense.has_value());
        f.updateButton()->click();
        QCOMPARE(f.fakeRepo.sent.size(), 1);
        // The update carries the cover chosen earlier, with its file name.
        QCOMPARE(f.fakeRepo.sent.at(0).request.image->name, QStringLiteral("front.png"));
    }

    void submitWhileUpdatingDoesNothing() {
        Fixture f;
        f.open();
        // Holds the update's answer open, so the holder stays in updating until the gate opens.
        auto gate = f.fakeRepo.steps.answerLater(true);
        f.updateButton()->click();
        QCOMPARE(f.vendors().state().status, VendorStatusRequest::updating);
        QCoreApplication::processEvents();
        QVERIFY(!f.updateButton()->isEnabled());
        auto* form = f.window.findChild<FormUpdateResturant*>();
        // Calling submit directly gets past the disabled button; the form itself still refuses
        // while updating, so only one request is sent.
        form->submit();
        QCOMPARE(f.fakeRepo.sent.size(), 1);
        // Releasing the answer lets the first update finish normally.
        gate->open();
        QTRY_COMPARE(f.vendors().state().status, VendorStatusRequest::updated);
    }

    // Typing, pausing less than the delay and typing on sends one search for the whole text.
    void searchWaitsForTheTypingToStop() {
        Fixture f;
        f.open();
        // The fallback answers any query with the Kabul place.
        f.mapRepo.searches.fallback.value = kKabul;
        QTest::keyClicks(f.search(), "Shahr");
        // The newest timer belongs to the editor on screen; typing started it.
        testsupport::ManualOneShotTimer* timer = f.timers.last();
        QVERIFY(timer->isActive());
        QTest::keyClicks(f.search(), "-e Naw");
        // Every keystroke restarts the same timer at 400 ms, so it never fires between the two
        // bursts of typing.
        QCOMPARE(timer->delaysMs.last(), 400);
        QVERIFY(f.mapRepo.queries.isEmpty());
        timer->fire();
        // One query with the whole text shows the first burst was never sent alone.
        QTRY_COMPARE(f.mapRepo.queries, QStringList{"Shahr-e Naw"});
        QTRY_COMPARE(f.visible<QLabel>("placeAddress")->text(), kKabul.address);
        // Coordinates are shown to six decimals, wrapped so they read left to right in any locale.
        QCOMPARE(f.visible<QLabel>("placeCoordinates")->text(),
                 leftToRightRun(QStringLiteral("(34.555300, 69.207500)")));
        // Only blanks: the pending search is dropped and none is sent.
        QTest::keyClicks(f.search(), " ");
        // Text of only blanks stops the timer, and the query count stays at the single search
        // above.
        f.search()->setText("   ");
        QVERIFY(!timer->isActive());
        QCOMPARE(f.mapRepo.queries.size(), 1);
    }

    // The device's position, scripted on the location channel, becomes the place; the update
    // button hands it to the vendor holder, which saves it.
    void useMyLocationThenUpdate() {
        Fixture f;
        f.open();
        // The fixture's scripted-off service produces this message when the editor first opens.
        QCOMPARE(f.visible<QLabel>("locationError")->text(), AppStrings::locationServicesDisabled());
        auto* update = f.visible<AppElevatedButton>("updateLocationButton");
        QVERIFY(!update->isEnabled()); // no place yet
        // Service, permission and position are scripted now, so the next lookup succeeds.
        f.channels.answer(kGeo, "isLocationServiceEnabled", true);
        f.channels.answer(kGeo, "checkPermission", "whileInUse");
        f.channels.answer(kGeo, "getCurrentPosition",
                          QVariantMap{{"latitude", 34.5553}, {"longitude", 69.2075}, {"accuracy", 5.0}});
        // Holds the reverse lookup open, so the loading state can be checked.
        auto place = f.mapRepo.places.answerLater(kKabul);
        f.visible<QPushButton>("useMyLocationButton")->click();
        // isWaited means the position reached the map repository and its answer is pending.
        QTRY_VERIFY(place->isWaited());
        QVERIFY(!update->isEnabled()); // loading
        QVERIFY(!f.visible<QPushButton>("useMyLocationButton")->isEnabled());
        place->open();
        QTRY_VERIFY(update->isEnabled());
        // Positions are recorded as latitude, then longitude.
        QCOMPARE(f.mapRepo.positions.last(), (std::pair<double, double>(34.5553, 69.2075)));
        auto saved = f.fakeRepo.steps.answerLater(true);
        update->click();
        QCOMPARE(f.fakeRepo.sent.last().operation, QStringLiteral("updateVendorLocation"));
        QCOMPARE(f.fakeRepo.sent.last().request.location.first, 34.5553);
        // During the save, the editor gives way to a loading view, or the search line goes away.
        QTRY_VERIFY(f.visible<LoadingState>("") || !f.search());
        saved->open();
        QTRY_COMPARE(f.toast(), AppStrings::restaurantSettingsLocationSuccess());
        // After success, the editor returns with its search line.
        QTRY_VERIFY(f.search());
    }

    void savedLocationNeedsBothCoordinates_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("shown");
        // A zero in either coordinate counts as no saved location, so the button is shown only
        // when both are non-zero.
        QTest::newRow("both") << 34.5 << 69.1 << true;
        QTest::newRow("latitude 0") << 0.0 << 69.1 << false;
        QTest::newRow("longitude 0") << 34.5 << 0.0 << false;
    }
    void savedLocationNeedsBothCoordinates() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, shown);
        Fixture f;
        Vendor vendor = storedVendor();
        vendor.latitude = latitude;
        vendor.longitude = longitude;
        f.open(vendor);
        QCOMPARE(f.visible<QAbstractButton>("savedLocationButton") != nullptr, shown);
    }

    // A place found before the tab opens appears at once, and the update button is enabled without
    // a new search.
    void placeFoundEarlierShowsAtOnce() {
        Fixture f;
        f.mapRepo.searches.fallback.value = kKabul;
        testsupport::await(f.map().search("Kabul"));
        f.open();
        QCOMPARE(f.visible<QLabel>("placeAddress")->text(), kKabul.address);
        QVERIFY(f.visible<AppElevatedButton>("updateLocationButton")->isEnabled());
    }

    // A field's text starts on its label's side: a Latin name or a number in the Dari form sits at the
    // right of its box, not at the far left; the field labels are legible (small body size, 4.5:1).
    void fieldTextStartsOnTheFormSide_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // empty: the stored value
        // Each field is checked in English and in Dari, where the form runs right to left.
        for (const auto& [locale, tag] : {std::pair{testsupport::kEnUs, "en"}, {testsupport::kFaAf, "fa"}}) {
            QTest::addRow("%s latin name", tag) << locale << "restaurantNameField"
                                                << "";
            QTest::addRow("%s number", tag) << locale << "minOrderPriceField"
                                            << "";
            // The Persian-digit row types into the fee field, so typed text is checked, not just
            // stored text.
            QTest::addRow("%s persian digits typed", tag) << locale << "deliveryFeeField"
                                                          << "۲۵";
        }
    }
    void fieldTextStartsOnTheFormSide() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        useLanguage(locale);
        Fixture f(1100, 1500);
        f.open();
        // The window must be shown and active for the line edit to paint, which the ink check
        // needs.
        QVERIFY(testsupport::showActive(&f.window));
        AppTextField* text = f.field(qPrintable(field));
        QVERIFY(text);
        QLineEdit* line = text->lineEdit();
        line->setFocus();
        if (!typed.isEmpty())
            f.type(qPrintable(field), typed);
        line->clearFocus(); // no caret in the picture
        QCoreApplication::processEvents();
        const QList<int> ink = testsupport::inkColumns(line, 14, 8);
        QVERIFY2(!ink.isEmpty(), "nothing drawn in the field");
        // For a 400-pixel box, the middle is 200. In a right-to-left locale, the first ink column
        // must lie past 200; in a left-to-right locale, the last must lie before it.
        const int middle = line->width() / 2;
        if (locale.isRightToLeft())
            QVERIFY2(
                ink.first() > middle,
                qPrintable(
                    QStringLiteral("text from x %1 in a box %2 wide").arg(ink.first()).arg(line->width())));
        else
            QVERIFY2(ink.last() < middle,
                     qPrintable(
                         QStringLiteral("text to x %1 in a box %2 wide").arg(ink.last()).arg(line->width())));
        // Fields without a label skip the legibility check.
        if (auto* label = text->findChild<QLabel*>("fieldLabel")) {
            const AppTheme theme = getLightTheme(locale);
            QVERIFY(label->fontInfo().pixelSize() >= theme.textTheme.bodySmall.size);
            const QColor labelInk = label->palette().color(label->foregroundRole());
            // The label's ink is blended over white by its alpha before the ratio is taken, so a
            // translucent ink is judged as it appears on white.
            QVERIFY2(contrastRatio(blendOver(labelInk, labelInk.alphaF(), colors::white), colors::white) >=
                         4.5,
                     qPrintable(labelInk.name(QColor::HexArgb)));
        }
    }

    // A narrow form wraps a long label whole onto a second line; the boxes of its row stand level.
    void narrowLabelsWrapAndBoxesStayLevel() {
        // A 460-pixel window is narrow enough that the long distance label cannot stay on one
        // line.
        Fixture f(460, 1500);
        f.open();
        QVERIFY(testsupport::showActive(&f.window));
        AppTextField* distance = f.field("maxDeliveryDistanceField");
        AppTextField* carry = f.field("maxCarryDistanceField");
        auto* label = distance->findChild<QLabel*>("fieldLabel");
        QCOMPARE(label->text(), AppStrings::maxFoodDeliveryDistanceHint());
        // A height of at least two font lines shows the label wrapped instead of being cut off.
        QTRY_VERIFY(label->height() >= 2 * label->fontMetrics().height());
        // Maps each box's top to window coordinates, so boxes in different fields can be compared.
        const auto boxTop = [&f](AppTextField* field) {
            return field->lineEdit()->mapTo(&f.window, QPoint()).y();
        };
        QCOMPARE(boxTop(distance), boxTop(carry));
    }

    // Enter in any field of the form does what the update button does.
    void enterUpdates() {
        Fixture f;
        f.open();
        QVERIFY(testsupport::showActive(&f.window));
        // Persian digits typed in the fee field reach the request as the number 30.
        f.type("deliveryFeeField", "۳۰");
        f.field("deliveryFeeField")->lineEdit()->setFocus();
        // Return in the focused field submits, as the update button would.
        QTest::keyClick(f.field("deliveryFeeField")->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.fakeRepo.sent.size(), 1);
        QCOMPARE(f.fakeRepo.sent.at(0).request.deliveryFeeKm, std::optional<qint64>(30));
    }

    // Screenshot rows for each locale, 1100 pixels wide.
    void screenshots_data() { addScreenshotRows("restaurant_settings", 1100); }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, name);
        useLanguage(locale);
        Fixture f(width, 1500);
        f.mapRepo.searches.fallback.value = kKabul;
        // An unapproved profile, so the licence section appears in the picture.
        f.open(storedVendor(false));
        QTest::keyClicks(f.search(), "Shahr-e Naw");
        // Fires the search timer directly instead of waiting out its delay.
        f.timers.last()->fire();
        QTRY_COMPARE(f.visible<QLabel>("placeAddress")->text(), kKabul.address);
        QCoreApplication::processEvents();
        testsupport::saveScreenshot(&f.window, name);
        // The second picture scrolls the location editor into view.
        f.scroll->ensureWidgetVisible(f.visible<QWidget>("updateLocation"));
        QCoreApplication::processEvents();
        testsupport::saveScreenshot(&f.window, name + "_location");
    }
};

QTEST_MAIN(TestScreenRestaurantSettings)
#include "test_screen_restaurant_settings.moc"
