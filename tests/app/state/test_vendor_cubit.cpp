/*
 * Tests the vendor state holder against a scripted repository whose answers can be held behind
 * gates, so the states published before and after an answer can both be seen. A StateRecorder
 * keeps every state the holder publishes from its creation on, and the repository keeps what each
 * operation sent. Most tests start from prepare(), which leaves a loaded profile plus an error
 * from a failed overview, so they can tell which operations clear or keep that error. The reset
 * test builds its own holder instead, because an operation must be in flight when clearState runs.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_repo_vendor.h"
#include "support/state_recorder.h"

#include <presentation/controllers/cubit/vendor/vendor_cubit.h>

#include <QtTest>

using namespace orvane;
using testsupport::StateRecorder;

namespace {

// Indexed by the integer value of VendorStatusRequest, so the order must follow the enum; an
// out-of-range value reads as an empty string through value().
const QStringList kStatusNames{
    "initial", "loading",      "loaded",           "error",           "updating",
    "updated", "failedUpdate", "updatingLocation", "updatedLocation", "failedUpdateLocation"};

// Several tests compare its name, city ("kabul") and latitude literally, so changing this JSON
// means changing them too.
Vendor servedVendor() {
    return Vendor::fromJson(nlohmann::json::parse(R"({
        "id": 11, "vendor_name": "Demo Kabob House", "latitude": 34.5281, "longitude": 69.1723,
        "city": "kabul", "vendor_type": 1, "mfdd": 8, "delivery_fee_km": 20
    })"));
}

VendorOverview servedOverview() {
    return VendorOverview::fromJson(
        nlohmann::json::parse(R"({"monthly_sale_amount": 1520, "today_sale_amount": 80})"));
}

// Province and street are fixed; only city and position vary between calls.
PlaceInfo place(const QString& city, double lat, double lng) {
    PlaceInfo p;
    p.country = "Afghanistan";
    p.state = "Herat";
    p.city = city;
    p.lat = lat;
    p.lng = lng;
    p.address = "Jada-e Walayat, " + city;
    return p;
}

// Two calls with the same name give equal values, which is how the tests compare what was sent
// with what was set.
kit::PickedFile file(const QString& name) {
    return kit::PickedFile{name, "/tmp/" + name, QByteArray("x"), 1};
}

QStringList statuses(const std::vector<VendorState>& states) {
    QStringList names;
    for (const auto& s : states)
        names << kStatusNames.value(int(s.status));
    return names;
}

} // namespace

class TestVendorCubit : public QObject {
    Q_OBJECT
    testsupport::FakeRepoVendor repo;
    // Rebuilt in each test that needs it, so no profile, error or status carries over between
    // tests.
    std::unique_ptr<VendorCubit> cubit;

    // A holder with the served profile and an earlier failure, as a restaurant frame leaves it.
    void prepare() {
        repo = testsupport::FakeRepoVendor();
        cubit = std::make_unique<VendorCubit>(repo);
        repo.vendors.answer(servedVendor());
        testsupport::await(cubit->fetchVendor());
        repo.overviews.fail("report down");
        testsupport::await(cubit->loadOverview());
        // Confirms the starting error is in place before any test checks whether its operation
        // clears it.
        QCOMPARE(cubit->state().errorMessage, "report down");
        // Emptied so each test sees only the requests its own operation sent.
        repo.sent.clear();
    }

private slots:
    // An answer that arrives after clearState (a sign-out) belongs to the previous account: it
    // is dropped, and the holder stays as the reset left it.
    void aResetDropsOlderAnswers_data() {
        // Each of the four operations gets one answered and one failed row, eight rows in all.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        for (const char* op : {"fetchVendor", "loadOverview", "updateVendor", "updateLocation"}) {
            QTest::newRow(qPrintable(QString(op) + " answered")) << QString(op) << false;
            QTest::newRow(qPrintable(QString(op) + " failed")) << QString(op) << true;
        }
    }
    void aResetDropsOlderAnswers() {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        repo = testsupport::FakeRepoVendor();
        cubit = std::make_unique<VendorCubit>(repo);
        std::shared_ptr<testsupport::Gate> gate;
        QCoro::Task<> running;
        if (operation == "fetchVendor") {
            gate =
                fails ? repo.vendors.failLater("old account down") : repo.vendors.answerLater(servedVendor());
            running = cubit->fetchVendor();
        } else if (operation == "loadOverview") {
            gate = fails ? repo.overviews.failLater("old report down")
                         : repo.overviews.answerLater(servedOverview());
            running = cubit->loadOverview();
        } else {
            // Update and location update both take their answer from the shared steps queue.
            gate = fails ? repo.steps.failLater("old update down") : repo.steps.answerLater(true);
            running = operation == "updateVendor" ? cubit->updateVendor()
                                                  : cubit->updateLocation(place("herat", 34.3, 62.2));
        }
        // The reset runs while the answer is still held behind the gate, which is a sign-out in
        // the middle of a request.
        cubit->clearState();
        // Made after the reset, so it counts only publications caused by the late answer, and none
        // are expected.
        StateRecorder<VendorState> recorder(*cubit);
        gate->open();
        testsupport::await(std::move(running));
        QCOMPARE(recorder.states.size(), std::size_t(0));
        QVERIFY(cubit->state() == VendorState{});
        // A fetch started after the reset is the new account's and is published.
        repo.vendors.answer(servedVendor());
        testsupport::await(cubit->fetchVendor());
        QCOMPARE(cubit->state().vendor.name, servedVendor().name);
    }

    void publications_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failWith");
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QString>("error"); // the error held at the end
        // Worked rows: "fetch" ends still holding "report down" from prepare, while "create" ends
        // with an empty error because create clears it when it starts.
        const auto row = [](const char* name, QString op, QString fail, QStringList published,
                            QString error) { QTest::newRow(name) << op << fail << published << error; };
        // Only the sending operations empty an earlier error when they start.
        row("fetch", "fetchVendor", "", {"loading", "loaded"}, "report down");
        row("fetch fails", "fetchVendor", "fetch down", {"loading", "error"}, "fetch down");
        row("create", "createVendor", "", {"loading", "loaded"}, "");
        row("create fails", "createVendor", "create down", {"loading", "error"}, "create down");
        row("update", "updateVendor", "", {"updating", "updated"}, "");
        row("update fails", "updateVendor", "update down", {"updating", "failedUpdate"}, "update down");
        row("location", "updateLocation", "", {"updatingLocation", "updatedLocation"}, "");
        row("location fails", "updateLocation", "location down", {"updatingLocation", "failedUpdateLocation"},
            "location down");
        row("overview", "loadOverview", "", {"loading", "loaded"}, "report down");
        row("overview fails", "loadOverview", "report down again", {"loading", "error"}, "report down again");
    }
    void publications() {
        QFETCH(QString, operation);
        QFETCH(QString, failWith);
        QFETCH(QStringList, published);
        QFETCH(QString, error);
        prepare();
        // Every answer waits on a gate: the first publication is seen before the answer comes.
        std::shared_ptr<testsupport::Gate> gate;
        if (operation == "fetchVendor") {
            // A changed name makes a successful fetch visible in the held profile.
            Vendor renamed = servedVendor().copyWith({.name = QString("Renamed")});
            gate = failWith.isEmpty() ? repo.vendors.answerLater(renamed) : repo.vendors.failLater(failWith);
        } else if (operation == "loadOverview") {
            gate = failWith.isEmpty() ? repo.overviews.answerLater(servedOverview())
                                      : repo.overviews.failLater(failWith);
        } else {
            gate = failWith.isEmpty() ? repo.steps.answerLater(true) : repo.steps.failLater(failWith);
        }
        // Made after prepare, so prepare's own publications are not counted.
        StateRecorder<VendorState> recorder(*cubit);
        QCoro::Task<> task = operation == "fetchVendor"    ? cubit->fetchVendor()
                             : operation == "createVendor" ? cubit->createVendor()
                             : operation == "updateVendor" ? cubit->updateVendor()
                             : operation == "updateLocation"
                                 ? cubit->updateLocation(place("herat", 34.35, 62.2))
                                 : cubit->loadOverview();
        // Before the gate opens exactly one status is out; for "location" that is
        // updatingLocation.
        QCOMPARE(statuses(recorder.states), published.mid(0, 1));
        gate->open();
        testsupport::await(std::move(task));
        QCOMPARE(statuses(recorder.states), published);
        QCOMPARE(cubit->state().errorMessage, error);
        // A failed fetch keeps the profile held before; a good one replaces it.
        const QString name =
            operation == "fetchVendor" && failWith.isEmpty() ? "Renamed" : "Demo Kabob House";
        QCOMPARE(cubit->state().vendor.name, name);
        if (operation == "loadOverview" && failWith.isEmpty())
            QCOMPARE(cubit->state().vendorOverview, std::optional(servedOverview()));
    }

    void requestsCarryTheHeldProfileAndFiles() {
        prepare();
        // The set name replaces the served one, while the city comes from the profile prepare
        // loaded.
        cubit->setName("Bagh-e Bala");
        cubit->setLogo(file("logo.png"));
        cubit->setCoverPhoto(file("cover.jpg"));
        cubit->setVendorLicense(file("licence.pdf"));
        testsupport::await(cubit->createVendor());
        QCOMPARE(repo.sent.size(), 1);
        const RequestCreateVendor& sent = repo.sent[0].request;
        QCOMPARE(sent.vendorName, "Bagh-e Bala");
        QCOMPARE(sent.city, "kabul");
        QCOMPARE(sent.logo, std::optional(file("logo.png")));
        QCOMPARE(sent.image, std::optional(file("cover.jpg")));
        QCOMPARE(sent.vendorLicense, std::optional(file("licence.pdf")));
    }

    void locationUpdateSendsThePlaceAndKeepsTheHeldPosition() {
        prepare();
        testsupport::await(cubit->updateLocation(place("herat", 34.35, 62.2)));
        QCOMPARE(repo.sent.size(), 1);
        // The location update goes through its own repository operation, not the general update.
        QCOMPARE(repo.sent[0].operation, "updateVendorLocation");
        QCOMPARE(repo.sent[0].request.city, "herat");
        QCOMPARE(repo.sent[0].request.location, (std::pair{34.35, 62.2}));
        QCOMPARE(cubit->state().vendor.city, "kabul");
        // Sent position is 34.35, 62.2, yet the held latitude stays the served 34.5281 until a
        // later fetch.
        QCOMPARE(cubit->state().vendor.latitude, 34.5281);
        QCOMPARE(cubit->state().status, VendorStatusRequest::updatedLocation);
    }

    // The vendor's own equality leaves the city out; the state's must not, or a new city at the same
    // position would be dropped and the old one sent.
    void aNewCityAtTheSamePositionIsPublishedAndSent() {
        prepare();
        const Vendor held = cubit->state().vendor;
        StateRecorder<VendorState> recorder(*cubit);
        // Same position as held, only the city differs, so this must still publish once.
        cubit->setLocation(place("kabul city", held.latitude, held.longitude));
        QCOMPARE(recorder.states.size(), std::size_t(1));
        QCOMPARE(cubit->state().vendor.city, "kabul city");
        cubit->setLocation(place("kabul city", held.latitude, held.longitude));
        QCOMPARE(recorder.states.size(), std::size_t(1)); // the same again is not published
        testsupport::await(cubit->createVendor());
        QCOMPARE(repo.sent[0].request.city, "kabul city");
    }

    void settersChangeOneFieldAndNoneKeepsIt() {
        prepare();
        StateRecorder<VendorState> recorder(*cubit);
        cubit->setDeliveryFeeKm(35);
        cubit->setDeliveryFeeKm(std::nullopt);
        QCOMPARE(cubit->state().vendor.deliveryFeeKm, std::optional<qint64>(35));
        cubit->setVendorLicense(file("first.pdf"));
        cubit->setVendorLicense(std::nullopt); // the picker was cancelled
        QCOMPARE(cubit->state().vendorLicense, std::optional(file("first.pdf")));
        cubit->setMinOrderPrice(200);
        cubit->setMaxFoodDeliveryDistance(12);
        cubit->setMaxFoodCarryForwardDistance(4);
        cubit->setRewardPercentage(7.5);
        cubit->setVendorType(VendorType::juiceshop);
        const Vendor& v = cubit->state().vendor;
        QCOMPARE(v.minOrderPrice, std::optional<qint64>(200));
        QCOMPARE(v.maxFoodDeliveryDistance, std::optional<qint64>(12));
        QCOMPARE(v.maxFoodCarryForwardDistance, std::optional<qint64>(4));
        QCOMPARE(v.rewardPercentage, 7.5);
        QCOMPARE(v.vendorType, std::optional(VendorType::juiceshop));
        QCOMPARE(v.name, "Demo Kabob House");
        // Each setter that changed something published once; the two keeping ones did not.
        QCOMPARE(recorder.states.size(), std::size_t(7));
    }

    void pickedPicturesArePrintedAroundTheirSetting() {
        prepare();
        // Captures console output only while in scope, from the setters below.
        testsupport::ConsoleCapture console;
        cubit->setLogo(file("logo.png"));
        cubit->setCoverPhoto(file("cover.jpg"));
        QCOMPARE(console.lines(),
                 (QStringList{"Setting logo: logo.png", "Logo set: logo.png",
                              "Setting cover photo: cover.jpg", "Cover photo set: cover.jpg"}));
    }

    void clearStateBringsBackTheStart() {
        prepare();
        cubit->setLogo(file("logo.png"));
        cubit->setVendorLicense(file("licence.pdf"));
        repo.overviews.answer(servedOverview());
        testsupport::await(cubit->loadOverview());
        cubit->clearState();
        const VendorState& s = cubit->state();
        QCOMPARE(s.status, VendorStatusRequest::initial);
        // The default state's city is "kabul", not empty, so the check below still equals
        // VendorState{}.
        QCOMPARE(s.vendor.city, "kabul");
        QCOMPARE(s.vendor.id, 0);
        QCOMPARE(s.vendor.name, "");
        QVERIFY(!s.logo && !s.coverPhoto && !s.vendorLicense && !s.vendorOverview);
        QVERIFY(s == VendorState{});
    }
};

QTEST_GUILESS_MAIN(TestVendorCubit)
#include "test_vendor_cubit.moc"
