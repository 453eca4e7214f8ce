/*
 * Tests MapCubit's location flow, its place searches and its state text, plus the empty
 * NotificationCubit. The geolocation platform channel is scripted through FakeChannels and places
 * through FakeRepoMap. A MapCubit starts its own location request on construction, so each test
 * either scripts answers before creating it or waits with settle for that start to end before
 * recording. The brief helpers reduce each published MapState to status, permission and city, and
 * rows compare those sequences with the channel methods called and the error text left behind.
 * Gated search answers check that an older, slower search cannot overwrite a newer result.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/fake_repo_map.h"
#include "support/state_recorder.h"

#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/notification/notification_cubit.h>
#include <presentation/resources/app_string.h>

#include <kit/core/support/geolocation.h>

#include <QtTest>

using namespace orvane;

namespace {

// Channel name under which every geolocation method is scripted and logged.
const QString kGeo = kit::Geolocation::kChannel;

// Fields in order are country, state, city, latitude, longitude and address, as textForm's text
// shows. Kabul's coordinates equal the scripted position, which the repository is expected to
// receive.
const PlaceInfo kKabul{"Afghanistan", "Kabul", "Kabul", 34.5553, 69.2075, "Kabul, Kabul, Afghanistan"};
const PlaceInfo kHerat{"Afghanistan", "Herat", "Herat", 34.3529, 62.2041, "Herat, Afghanistan"};

// A publication in short: the status, "granted" when the permission was found, and the place's
// city when there is one.
QString brief(const MapState& state) {
    // For example, a full success with Kabul found gives "succeeded granted @Kabul", and the
    // failed start with nothing answered gives just "error".
    QString text = mapStatusName(state.status);
    if (state.permissionGranted)
        text += QStringLiteral(" granted");
    if (state.place)
        text += QStringLiteral(" @") + state.place->city;
    return text;
}

QStringList briefs(const std::vector<MapState>& states) {
    QStringList out;
    for (const auto& state : states)
        out << brief(state);
    return out;
}

// A scripted answer: "!" fails the call, an invalid value leaves it unanswered (it fails too).
void script(testsupport::FakeChannels& fake, const QString& method, const QVariant& value) {
    // Rows pass an invalid QVariant for a method they expect the flow never to reach, so nothing
    // is scripted for it.
    if (!value.isValid())
        return;
    // The failure code leads the resulting error text. For example, a failing getCurrentPosition
    // leaves "position_unavailable: scripted failure".
    if (value.toString() == QLatin1String("!"))
        fake.fail(kGeo, method, QStringLiteral("position_unavailable"));
    else
        fake.answer(kGeo, method, value);
}

QVariantMap position(double latitude, double longitude) {
    // Only latitude and longitude are checked later, against what the repository receives.
    return QVariantMap{{"latitude", latitude}, {"longitude", longitude}, {"accuracy", 5.0}};
}

} // namespace

class TestMapCubit : public QObject {
    Q_OBJECT
    testsupport::FakeRepoMap repo;

    // Waits until the holder's own start has ended.
    static void settle(const MapCubit& cubit) {
        // The start keeps status loading while it runs, so any other status means it has ended;
        // the wait is bounded at 5000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(cubit.state().status != MapStatus::loading, 5000);
    }

    // A holder whose own start ended with the location service off.
    std::unique_ptr<MapCubit> startedWithServiceOff(testsupport::FakeChannels& fake) {
        // With the service off and the request to turn it on refused, the start ends in error with
        // the service-disabled text, which later successes leave in place (see search_data).
        fake.answer(kGeo, "isLocationServiceEnabled", false);
        fake.answer(kGeo, "requestLocationService", false);
        auto cubit = std::make_unique<MapCubit>(repo);
        settle(*cubit);
        return cubit;
    }

private slots:
    void initTestCase() {
        testsupport::useBundleTranslations(testsupport::kEnUs);
        // The four texts must differ in the loaded locale, or a row expecting one of them could
        // pass while the holder set another.
        QCOMPARE(
            QSet<QString>({AppStrings::locationServicesDisabled(), AppStrings::locationPermissionDenied(),
                           AppStrings::locationEnableInSettings(), AppStrings::errorLocationRequestFailed()})
                .size(),
            4);
    }
    // Qt runs init before every data row as well, so scripted places, logged queries and received
    // positions never carry over.
    void init() { repo = testsupport::FakeRepoMap(); }

    void permissionFlow_data() {
        QTest::addColumn<QVariant>("serviceOn");
        QTest::addColumn<QVariant>("serviceRequest");
        QTest::addColumn<QVariant>("check");
        QTest::addColumn<QVariant>("request");
        QTest::addColumn<QVariant>("position");
        QTest::addColumn<QString>("lookupFailure"); // the repository's, when it fails
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("calls");

        const QVariant none;
        const QVariant here = position(34.5553, 69.2075);
        // A full success has four publications: loading, idle once the permission is found,
        // loading again for the position, and succeeded with the looked-up city.
        const QStringList found{"loading", "idle granted", "loading granted", "succeeded granted @Kabul"};
        // A success leaves the text of the failure before it.
        const QString kept = AppStrings::errorLocationRequestFailed();
        QTest::newRow("granted, then position, then place")
            << QVariant(true) << none << QVariant("whileInUse") << none << here << "" << found << kept
            << QStringList{"isLocationServiceEnabled", "checkPermission", "getCurrentPosition"};
        QTest::newRow("denied, then granted on request")
            << QVariant(true) << none << QVariant("denied") << QVariant("always") << here << "" << found
            << kept
            << QStringList{"isLocationServiceEnabled", "checkPermission", "requestPermission",
                           "getCurrentPosition"};
        // unableToDetermine goes on to the position just as a grant does.
        QTest::newRow("undetermined counts as granted")
            << QVariant(true) << none << QVariant("unableToDetermine") << none << here << "" << found << kept
            << QStringList{"isLocationServiceEnabled", "checkPermission", "getCurrentPosition"};
        QTest::newRow("service off, turned on when asked")
            << QVariant(false) << QVariant(true) << QVariant("whileInUse") << none << here << "" << found
            << kept
            << QStringList{"isLocationServiceEnabled", "requestLocationService", "checkPermission",
                           "getCurrentPosition"};
        // Refusing to turn the service on stops the flow before any permission check, so granted
        // is never set.
        QTest::newRow("service off and left off")
            << QVariant(false) << QVariant(false) << QVariant("whileInUse") << none << here << ""
            << QStringList{"loading", "error"} << AppStrings::locationServicesDisabled()
            << QStringList{"isLocationServiceEnabled", "requestLocationService"};
        QTest::newRow("denied, and denied again on request")
            << QVariant(true) << none << QVariant("denied") << QVariant("denied") << here << ""
            << QStringList{"loading", "error"} << AppStrings::locationPermissionDenied()
            << QStringList{"isLocationServiceEnabled", "checkPermission", "requestPermission"};
        QTest::newRow("denied forever: not asked again")
            << QVariant(true) << none << QVariant("deniedForever") << QVariant("always") << here << ""
            << QStringList{"loading", "error"} << AppStrings::locationEnableInSettings()
            << QStringList{"isLocationServiceEnabled", "checkPermission"};
        QTest::newRow("denied forever on request")
            << QVariant(true) << none << QVariant("denied") << QVariant("deniedForever") << here << ""
            << QStringList{"loading", "error"} << AppStrings::locationEnableInSettings()
            << QStringList{"isLocationServiceEnabled", "checkPermission", "requestPermission"};
        // A failing service check ends the flow at once with the generic request-failed text.
        QTest::newRow("platform cannot tell whether the service is on")
            << QVariant("!") << none << QVariant("whileInUse") << none << here << ""
            << QStringList{"loading", "error"} << AppStrings::errorLocationRequestFailed()
            << QStringList{"isLocationServiceEnabled"};
        // Permission is granted but the position fails, so the channel's own code and message
        // become the error.
        QTest::newRow("no position: the failure's own text")
            << QVariant(true) << none << QVariant("whileInUse") << none << QVariant("!") << ""
            << QStringList{"loading", "idle granted", "loading granted", "error granted"}
            << "position_unavailable: scripted failure"
            << QStringList{"isLocationServiceEnabled", "checkPermission", "getCurrentPosition"};
        QTest::newRow("lookup fails: the repository's text")
            << QVariant(true) << none << QVariant("whileInUse") << none << here << "Search failed."
            << QStringList{"loading", "idle granted", "loading granted", "error granted"} << "Search failed."
            << QStringList{"isLocationServiceEnabled", "checkPermission", "getCurrentPosition"};
    }
    void permissionFlow() {
        QFETCH(QString, lookupFailure);
        QFETCH(QStringList, published);
        QFETCH(QStringList, calls);
        testsupport::FakeChannels fake;
        // Built before anything is scripted, so its own start fails with the generic
        // request-failed text. The row then scripts the channel and calls
        // requestLocationPermission as a screen would.
        MapCubit cubit(repo);
        testsupport::StateRecorder<MapState> recorder(cubit);
        QTRY_COMPARE(cubit.state().error, AppStrings::errorLocationRequestFailed());
        QFETCH(QVariant, serviceOn);
        QFETCH(QVariant, serviceRequest);
        QFETCH(QVariant, check);
        QFETCH(QVariant, request);
        QFETCH(QVariant, position);
        script(fake, "isLocationServiceEnabled", serviceOn);
        script(fake, "requestLocationService", serviceRequest);
        script(fake, "checkPermission", check);
        script(fake, "requestPermission", request);
        script(fake, "getCurrentPosition", position);
        // Sets the fallback answer for place lookups: Kabul, or the row's failure text.
        if (lookupFailure.isEmpty())
            repo.places.fallback.value = kKabul;
        else
            repo.places.fallback.failure = lookupFailure;

        // Asked by a screen after the holder's own start failed (nothing answered it then).
        recorder.restart(cubit.state());
        // Restarting from the current state discards the start's publications, and the starting
        // state shows an error with no granted flag and no place.
        QCOMPARE(brief(recorder.initial()), QStringLiteral("error"));
        // Clears the start's channel calls so that only the request's calls are compared.
        fake.calls.clear();
        testsupport::await(cubit.requestLocationPermission());
        // Later publications arrive asynchronously, so the test waits for the expected count
        // before comparing the sequence.
        QTRY_COMPARE_WITH_TIMEOUT(int(recorder.states.size()), int(published.size()), 5000);
        QCOMPARE(briefs(recorder.states), published);
        QTEST(cubit.state().error, "error");

        // The method name is the second space-separated field of each logged call.
        QStringList methods;
        for (const QString& call : fake.calls)
            methods << call.section(QLatin1Char(' '), 1);
        QCOMPARE(methods, calls);
        // The position request asks for high accuracy and a distance filter of 10.
        if (calls.contains("getCurrentPosition")) {
            const QVariantMap arguments = fake.arguments.last().toMap();
            QCOMPARE(arguments.value("accuracy").toString(), QStringLiteral("high"));
            QCOMPARE(arguments.value("distanceFilter").toInt(), 10);
        }
        // The repository receives coordinates only in four-publication rows with a scripted
        // position, and that includes the failing lookup, which still gets the position.
        if (position.typeId() == QMetaType::QVariantMap && published.size() == 4) {
            QCOMPARE(repo.positions.size(), 1);
            QCOMPARE(repo.positions[0], std::pair(34.5553, 69.2075));
        } else {
            QCOMPARE(repo.positions.size(), 0);
        }
    }

    // The holder asks on its own as soon as it exists, through to the place.
    void startsOnCreation() {
        testsupport::FakeChannels fake;
        fake.answer(kGeo, "isLocationServiceEnabled", true);
        fake.answer(kGeo, "checkPermission", "whileInUse");
        fake.answer(kGeo, "getCurrentPosition", position(34.5553, 69.2075));
        repo.places.answer(kKabul);
        MapCubit cubit(repo);
        // QTRY is needed because the start finishes asynchronously after construction.
        QTRY_COMPARE(cubit.state().status, MapStatus::succeeded);
        QCOMPARE(cubit.state().place, std::optional(kKabul));
        QVERIFY(cubit.state().permissionGranted);
        QVERIFY(cubit.state().error.isEmpty());
        QCOMPARE(repo.positions.size(), 1);
    }

    // A success leaves the text of an earlier failure where it was.
    void successKeepsTheOldError() {
        testsupport::FakeChannels fake;
        fake.answer(kGeo, "isLocationServiceEnabled", true);
        fake.answer(kGeo, "checkPermission", "whileInUse");
        fake.answer(kGeo, "getCurrentPosition", position(34.5553, 69.2075));
        // Answers are used in order: the start's lookup fails with this text, and the next
        // request's lookup finds Kabul.
        repo.places.fail("Search failed.");
        repo.places.answer(kKabul);
        auto cubit = std::make_unique<MapCubit>(repo);
        settle(*cubit);
        QTRY_COMPARE(cubit->state().status, MapStatus::error);
        QCOMPARE(cubit->state().error, QStringLiteral("Search failed."));
        testsupport::await(cubit->requestLocationPermission());
        QTRY_COMPARE(cubit->state().status, MapStatus::succeeded);
        QCOMPARE(cubit->state().place, std::optional(kKabul));
        // Succeeded with the place, yet the error still holds the earlier failure's text.
        QCOMPARE(cubit->state().error, QStringLiteral("Search failed."));
    }

    void search_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("finds");
        QTest::addColumn<QString>("published"); // the last publication in short
        QTest::addColumn<QString>("error");
        // The holder's start failed with the service off: a later success keeps that text.
        const QString serviceOff = AppStrings::locationServicesDisabled();
        // The start left the service-disabled text; success keeps it, and only a failed search
        // replaces it.
        QTest::newRow("found: the new place") << "" << true << "succeeded @Herat" << serviceOff;
        QTest::newRow("nothing found: succeeded, the earlier place kept")
            << "" << false << "succeeded @Kabul" << serviceOff;
        QTest::newRow("failure: its text, the place kept") << "Search failed." << false << "error @Kabul"
                                                           << "Search failed.";
    }
    void search() {
        QFETCH(QString, failure);
        QFETCH(bool, finds);
        testsupport::FakeChannels fake;
        auto cubit = startedWithServiceOff(fake);
        // A place from an earlier search.
        repo.searches.answer(kKabul);
        testsupport::await(cubit->search("Kabul"));
        QCOMPARE(cubit->state().place, std::optional(kKabul));

        if (!failure.isEmpty())
            repo.searches.fail(failure);
        else
            repo.searches.answer(finds ? std::optional(kHerat) : std::nullopt);
        testsupport::StateRecorder<MapState> recorder(*cubit);
        testsupport::await(cubit->search("Herat"));
        // Both query texts reach the repository as typed.
        QCOMPARE(repo.queries, QStringList({"Kabul", "Herat"}));
        // A search publishes twice: loading with the old place still shown, then its result.
        QCOMPARE(int(recorder.states.size()), 2);
        QCOMPARE(brief(recorder.states[0]), QStringLiteral("loading @Kabul"));
        QTEST(brief(recorder.states[1]), "published");
        QTEST(cubit->state().error, "error");
    }

    // Typing on: an answer for an older text that comes back after the newer one is dropped.
    void olderSearchDropped() {
        testsupport::FakeChannels fake;
        auto cubit = startedWithServiceOff(fake);
        const auto older = repo.searches.answerLater(kKabul);
        const auto newer = repo.searches.answerLater(kHerat);
        testsupport::StateRecorder<MapState> recorder(*cubit);
        // Both searches start before either answer arrives. The newer answer is released first,
        // then the older, which must not publish.
        auto first = cubit->search("Kab");
        auto second = cubit->search("Herat");
        newer->open();
        older->open();
        testsupport::await(std::move(first));
        testsupport::await(std::move(second));
        // Three publications, not four: the older answer produced none.
        QCOMPARE(briefs(recorder.states), QStringList({"loading", "loading", "succeeded @Herat"}));
        QCOMPARE(cubit->state().place, std::optional(kHerat));

        // A failure of the older one is dropped the same way.
        const auto olderFailure = repo.searches.failLater("Search failed.");
        repo.searches.answer(kKabul);
        auto third = cubit->search("Mazar");
        // The Kabul search completes at once from the immediate answer, while the earlier Mazar
        // search still waits on the gated failure.
        testsupport::await(cubit->search("Kabul"));
        olderFailure->open();
        testsupport::await(std::move(third));
        QCOMPARE(cubit->state().status, MapStatus::succeeded);
        QCOMPARE(cubit->state().place, std::optional(kKabul));
    }

    void textForm() {
        MapState state;
        // A default state has no place, status idle and an empty error, and the status prints
        // prefixed with its enum type name.
        QCOMPARE(state.toString(), QStringLiteral("MapState(place: null, status: MapStatus.idle, error: )"));
        state = state.copyWith(MapStatus::error);
        state.error = "Search failed.";
        // A longitude of 69.0 prints with one decimal, as "69.0".
        state.place = PlaceInfo{"Afghanistan", "Kabul", "Kabul", 34.5, 69.0, "Kabul"};
        QCOMPARE(state.toString(),
                 QStringLiteral("MapState(place: PlaceInfo(country: Afghanistan, state: Kabul, city: Kabul, "
                                "lat: 34.5, lng: 69.0, address: Kabul), status: MapStatus.error, "
                                "error: Search failed.)"));
    }

    // Every publication reaches the observers, equal or not.
    void everyPublicationDelivered() {
        testsupport::FakeChannels fake;
        auto cubit = startedWithServiceOff(fake);
        testsupport::StateRecorder<MapState> recorder(*cubit);
        testsupport::await(cubit->requestLocationPermission());
        testsupport::await(cubit->requestLocationPermission());
        // The channel answers scripted for the start serve both requests, so each request yields
        // the same loading and error pair, and both pairs are recorded.
        QCOMPARE(briefs(recorder.states), QStringList({"loading", "error", "loading", "error"}));
    }

    void notificationHolderStaysEmpty() {
        // Only construction is checked: the notification holder starts idle, with no notifications
        // and no message.
        NotificationCubit cubit;
        QVERIFY(cubit.state().notifications.isEmpty());
        QCOMPARE(cubit.state().status, NotificationStateStatus::idle);
        QVERIFY(cubit.state().message.isEmpty());
        NotificationState other;
        other.message = "ignored";
        // The comparison holds even though the message differs, so NotificationState equality
        // disregards message.
        QVERIFY(cubit.state() == other);
        // Unlike MapState, NotificationState is not marked to publish every state.
        QVERIFY(!kit::AlwaysPublish<NotificationState>::value);
        QVERIFY(kit::AlwaysPublish<MapState>::value);
    }
};

QTEST_GUILESS_MAIN(TestMapCubit)
#include "test_map_cubit.moc"
