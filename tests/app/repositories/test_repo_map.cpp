/*
 * Tests the map repository's reverse lookup and place search against a fake geocoding service
 * process, which a plain client (not the signed-in one) reaches through `ORVANE_GEOCODING_URL`.
 * Before each test, `init` resets that service, loads the key from a `MAPBOX_PK` line, writes
 * `"previous"` as the city and geohash preferences, and marks the request log. This lets tests
 * show that failures and searches leave the remembered place alone. The rows check request paths
 * and query parameters, how features and their context are read, which failure text the caller
 * gets, and that the key appears in no log line or failure text.
 */
#include "support/app_failure.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_service_process.h"
#include "support/stdout_capture.h"
#include "support/test_env.h"

#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_map_impl.h>
#include <infrastructure/services/prefs_service.h>
#include <presentation/resources/app_string.h>

#include <kit/core/storage/preferences.h>
#include <kit/core/support/dotenv.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

using orvane::AppException;
using orvane::AppStrings;
using orvane::PlaceInfo;
using orvane::PrefsService;
using orvane::RepoMapImpl;

using testsupport::failureOf;
namespace {

// The prefix of every geocoding path; the item added after it is, for example,
// `"69.2075,34.5553.json"`.
const QString kPlaces = QStringLiteral("/geocoding/v5/mapbox.places/");
const QString kKey = QStringLiteral("pk.local-stand-in"); // the fixture's key

using Pairs = QList<std::pair<QString, QString>>;

// Text that is not valid JSON gives a null document, whose `object()` is empty.
QJsonObject jsonObject(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// Query items are fully decoded and kept in the order sent, so the lists below also check
// parameter order.
Pairs queryItems(const QJsonObject& line) {
    Pairs items;
    const QUrlQuery query(line["query"].toString());
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        items.append({name, value});
    return items;
}

// A reverse lookup asks for one result in English.
const Pairs kReverseQuery = {{"access_token", kKey}, {"limit", "1"}, {"language", "en"}};
// A search asks for one result limited to these types, with autocomplete, and with no language
// parameter.
const Pairs kSearchQuery = {{"access_token", kKey},
                            {"limit", "1"},
                            {"types", "place,address,region,country"},
                            {"autocomplete", "true"}};

} // namespace

// Needed so the `std::optional<PlaceInfo>` table column can be stored and fetched.
Q_DECLARE_METATYPE(std::optional<PlaceInfo>)

class TestRepoMap : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    // Holds the preferences file for the test run; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir prefsDir;
    kit::http::PlainClient client;
    // `client` is declared first, so it is built before `repo`, which takes it by reference.
    RepoMapImpl repo{client};

    void useKey(const QString& key) { kit::DotEnv::loadFromText(QStringLiteral("MAPBOX_PK=") + key + '\n'); }
    // The next geocoding request is answered with status and body.
    void inject(int status, const QByteArray& body) {
        // The body text is parsed as a JSON object, and anything that is not an object is sent as
        // `{}`.
        service.control("fail", QJsonObject{{"status", status}, {"body", jsonObject(body)}});
    }
    // Other requests in the service's log are skipped, so only geocoding calls are counted.
    QList<QJsonObject> geocodingRequests() const {
        QList<QJsonObject> found;
        for (const auto& line : service.requests()) {
            if (line["path"].toString().startsWith(kPlaces))
                found.append(line);
        }
        return found;
    }
    // `nullopt` when the key has no stored value.
    static std::optional<QString> pref(const QString& key) { return PrefsService::instance().getString(key); }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        // Set before any request; `keyNeverShown` changes it in the middle of a test, which only
        // works if the repository reads it for each request.
        qputenv("ORVANE_GEOCODING_URL", service.baseUrl().toUtf8());
        testsupport::useBundleTranslations(testsupport::kEnUs);
        // If the two texts were equal, or were still untranslated keys, the failure checks below
        // could pass without telling the cases apart.
        QVERIFY(AppStrings::errorMapSearchFailed() != AppStrings::errorMapServiceUnavailable());
        QVERIFY(!AppStrings::errorMapSearchFailed().startsWith("error."));
        // Points the preferences at the temporary folder before the service is initialised on it.
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
    }
    void init() {
        // Every test starts with a reset service, the fixture key, `"previous"` in both
        // preferences, and the log marked.
        service.control("reset");
        useKey(kKey);
        PrefsService::instance().setString(PrefsService::kGeoHash, "previous");
        PrefsService::instance().setString(PrefsService::kCity, "previous");
        service.markLog();
    }

    void fetchPlace_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("address");
        // Latitude 34.5553 and longitude 69.2075 give the item `"69.2075,34.5553.json"`: longitude
        // comes first in the path.
        QTest::newRow("Kabul: longitude first, region's English name as city")
            << 34.5553 << 69.2075 << "69.2075,34.5553.json"
            << "Afghanistan"
            << "Kabul"
            << "Kabul"
            << "Kabul, Kabul, Afghanistan";
        QTest::newRow("region text and text_en apart, letters kept")
            << 34.3529 << 62.2041 << "62.2041,34.3529.json"
            << "افغانستان"
            << "ولایت هرات"
            << "Herat"
            << "هرات، ولایت هرات، افغانستان";
        // 36.70 shows up as `"36.7"`: the trailing zero is not written.
        QTest::newRow("region without text_en: its text for both") << 36.70 << 67.11 << "67.11,36.7.json"
                                                                   << "Afghanistan"
                                                                   << "Balkh"
                                                                   << "Balkh"
                                                                   << "Mazar-i-Sharif, Balkh, Afghanistan";
        QTest::newRow("no region: the feature's own name") << 36.9532 << 72.6511 << "72.6511,36.9532.json"
                                                           << "Afghanistan"
                                                           << ""
                                                           << "Wakhan"
                                                           << "Wakhan, Afghanistan";
    }
    void fetchPlace() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, item);
        const PlaceInfo place = testsupport::await(repo.fetchPlace(latitude, longitude));
        // The preferences are there as soon as the place is.
        QCOMPARE(pref(PrefsService::kCity), std::optional<QString>(place.city.toLower()));
        QCOMPARE(pref(PrefsService::kGeoHash),
                 std::optional<QString>(kit::GeohashEncoder().encode(latitude, longitude)));
        QCOMPARE(pref(PrefsService::kGeoHash)->size(), 12);
        QTEST(place.country, "country");
        QTEST(place.state, "state");
        QTEST(place.city, "city");
        QTEST(place.address, "address");
        // The position given, not the feature's.
        QCOMPARE(place.lat, latitude);
        QCOMPARE(place.lng, longitude);

        const auto requests = geocodingRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["method"].toString(), QStringLiteral("GET"));
        QCOMPARE(requests[0]["path"].toString(), kPlaces + item);
        QCOMPARE(queryItems(requests[0]), kReverseQuery);
        const QJsonObject headers = requests[0]["headers"].toObject();
        // The plain client adds no sign-in or device headers.
        QVERIFY(!headers.contains("authorization"));
        QVERIFY(!headers.contains("x-device-id"));
    }

    // The place was found: a preferences store that cannot write is a console line, not a failed
    // search.
    void placeFoundWhenThePreferencesCannotBeWritten() {
        // A file named `"wall"` sits where the preferences folder would have to be, so every write
        // fails; the `setString` probe proves that before the lookup.
        QTemporaryDir blocked;
        QFile wall(blocked.filePath("wall"));
        QVERIFY(wall.open(QIODevice::WriteOnly)); // a file where the store's folder would be
        wall.close();
        kit::Preferences::shared().useFile(blocked.filePath("wall/preferences.ini"));
        PrefsService::instance().init();
        QVERIFY_THROWS_EXCEPTION(kit::PreferencesError, PrefsService::instance().setString("probe", "x"));
        testsupport::ConsoleCapture console;
        PlaceInfo place;
        const QString failure = testsupport::failureOf(
            [&]() -> QCoro::Task<> { place = co_await repo.fetchPlace(34.5553, 69.2075); }());
        // The working store is put back before the checks, because a failed `QCOMPARE` returns
        // early and would otherwise leave it broken for later tests.
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        QCOMPARE(failure, QString());
        QCOMPARE(place.city, QStringLiteral("Kabul"));
        // Exactly one console line, starting with this head, is written for the failed save.
        QCOMPARE(testsupport::ConsoleCapture::heads(),
                 QStringList{"The place could not be kept in the preferences: "});
    }

    void kabulPreferences() {
        testsupport::await(repo.fetchPlace(34.5553, 69.2075));
        QCOMPARE(pref(PrefsService::kCity), std::optional<QString>("kabul"));
        // The exact stored values for the Kabul position.
        QCOMPARE(pref(PrefsService::kGeoHash), std::optional<QString>("tw1hwfe75wu3"));
    }

    void fetchPlaceFailures_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status"); // injected, or 0 for the stand-in's own answer
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<int>("requests");
        const QByteArray none;
        // Without a key nothing is sent; each other row sends one request. Latitude 20.0 matches
        // nothing in the fake service's own data, so its features are empty.
        QTest::newRow("no key: nothing sent") << "" << 0 << none << 34.5553 << 0;
        QTest::newRow("bad key: 401") << "pk.wrong" << 0 << none << 34.5553 << 1;
        QTest::newRow("nothing there: empty features") << kKey << 0 << none << 20.0 << 1;
        QTest::newRow("service error: 500")
            << kKey << 500 << QByteArray(R"({"message":"oops"})") << 34.5553 << 1;
        QTest::newRow("features not a list")
            << kKey << 200 << QByteArray(R"({"features":"x"})") << 34.5553 << 1;
        QTest::newRow("feature not an object")
            << kKey << 200 << QByteArray(R"({"features":[1]})") << 34.5553 << 1;
        QTest::newRow("context not a list")
            << kKey << 200 << QByteArray(R"({"features":[{"context":{"id":"region.x"}}]})") << 34.5553 << 1;
        QTest::newRow("region text not text")
            << kKey << 200 << QByteArray(R"({"features":[{"context":[{"id":"region.x","text":5}]}]})")
            << 34.5553 << 1;
        QTest::newRow("place name not text")
            << kKey << 200 << QByteArray(R"({"features":[{"place_name":["a"]}]})") << 34.5553 << 1;
    }
    void fetchPlaceFailures() {
        QFETCH(QString, key);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(double, latitude);
        useKey(key);
        if (status != 0)
            inject(status, body);
        // Every case, even the one with no key, gives the search-failed text here; a search with
        // no key gives the unavailable text instead.
        QCOMPARE(failureOf(repo.fetchPlace(latitude, 69.2075)), AppStrings::errorMapSearchFailed());
        QTEST(int(geocodingRequests().size()), "requests");
        // A failed lookup leaves the remembered place alone.
        QCOMPARE(pref(PrefsService::kCity), std::optional<QString>("previous"));
        QCOMPARE(pref(PrefsService::kGeoHash), std::optional<QString>("previous"));
    }

    void searchPlace_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("rawItem"); // the path's last segment as it reached the service
        QTest::addColumn<std::optional<PlaceInfo>>("expected");
        // The query becomes a single path segment: spaces become `%20`, and `/ ? # % ;` are
        // escaped. `' ( ) , & =` stay as typed, and `&limit=9` stays inside the path, not in the
        // query.
        QTest::newRow("address: names from its context")
            << "Shahr-e Naw"
            << "Shahr-e%20Naw.json"
            << std::optional(PlaceInfo{"Afghanistan", "Kabul", "Kabul", 34.535, 69.165,
                                       "Shahr-e Naw, Kabul, Kabul, Afghanistan"});
        QTest::newRow("place kind gives the city; letters kept")
            << "هرات"
            << "%D9%87%D8%B1%D8%A7%D8%AA.json"
            << std::optional(PlaceInfo{"افغانستان", "ولایت هرات", "هرات", 34.3529, 62.2041,
                                       "هرات، ولایت هرات، افغانستان"});
        QTest::newRow("region kind gives the state")
            << "Bamyan Province"
            << "Bamyan%20Province.json"
            << std::optional(PlaceInfo{"Afghanistan", "Bamyan", "", 34.8214, 67.8211, "Bamyan, Afghanistan"});
        QTest::newRow("a slash stays inside the segment")
            << "Shahr-e Naw/Kabul"
            << "Shahr-e%20Naw%2FKabul.json"
            << std::optional(PlaceInfo{"Afghanistan", "Kabul", "Kabul", 34.535, 69.165,
                                       "Shahr-e Naw, Kabul, Kabul, Afghanistan"});
        QTest::newRow("? # % ; cannot cut the path or add parameters")
            << "a?b#c%d;e&limit=9"
            << "a%3Fb%23c%25d%3Be&limit=9.json" << std::optional<PlaceInfo>();
        QTest::newRow("ordinary punctuation as typed")
            << "Kabul's (old) city, A-1"
            << "Kabul's%20(old)%20city,%20A-1.json" << std::optional<PlaceInfo>();
        QTest::newRow("nothing found: none") << "Atlantis"
                                             << "Atlantis.json" << std::optional<PlaceInfo>();
    }
    void searchPlace() {
        QFETCH(QString, query);
        QFETCH(QString, rawItem);
        QFETCH(std::optional<PlaceInfo>, expected);
        const auto place = testsupport::await(repo.searchPlace(query));
        QCOMPARE(place.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(place->country, expected->country);
            QCOMPARE(place->state, expected->state);
            QCOMPARE(place->city, expected->city);
            QCOMPARE(place->lat, expected->lat);
            QCOMPARE(place->lng, expected->lng);
            QCOMPARE(place->address, expected->address);
        }
        const auto requests = geocodingRequests();
        QCOMPARE(requests.size(), 1);
        // `raw_path` is the path as sent, while `path` is decoded; the decoded path equals the
        // query text plus `".json"`.
        QCOMPARE(requests[0]["raw_path"].toString(), kPlaces + rawItem);
        QCOMPARE(requests[0]["path"].toString(), kPlaces + query + ".json");
        // Even a query containing `"&limit=9"` leaves the real query parameters unchanged.
        QCOMPARE(queryItems(requests[0]), kSearchQuery);
        QVERIFY(!requests[0]["headers"].toObject().contains("authorization"));
        // Nothing is remembered from a search.
        QCOMPARE(pref(PrefsService::kCity), std::optional<QString>("previous"));
    }

    void searchAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // empty: read as below
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("address");
        // With no `place_name`, the address falls back to the search text passed in, `"paghman
        // road"`.
        QTest::newRow("no place_name: the search text")
            << QByteArray(R"({"features":[{"text":"Paghman","place_type":["place"],
                "geometry":{"coordinates":[68.95,34.58]}}]})")
            << ""
            << "Paghman"
            << "paghman road";
        QTest::newRow("no charset named: UTF-8")
            << QByteArray(
                   R"({"features":[{"text":"کابل","place_type":["place"],"place_name":"کابل، افغانستان",
                "geometry":{"coordinates":[69.2075,34.5553]}}]})")
            << ""
            << "کابل"
            << "کابل، افغانستان";
        QTest::newRow("empty features: none") << QByteArray(R"({"features":[]})") << ""
                                              << ""
                                              << "";
        // Whole-number coordinates, a missing geometry, a context entry without text, and features
        // that are not a list each fail.
        QTest::newRow("whole-number coordinates")
            << QByteArray(R"({"features":[{"geometry":{"coordinates":[69,34]}}]})")
            << AppStrings::errorMapSearchFailed() << ""
            << "";
        QTest::newRow("no geometry") << QByteArray(R"({"features":[{"text":"x"}]})")
                                     << AppStrings::errorMapSearchFailed() << ""
                                     << "";
        QTest::newRow("context text missing")
            << QByteArray(
                   R"({"features":[{"geometry":{"coordinates":[69.5,34.5]},"context":[{"id":"place.x"}]}]})")
            << AppStrings::errorMapSearchFailed() << ""
            << "";
        QTest::newRow("features not a list")
            << QByteArray(R"({"features":{}})") << AppStrings::errorMapSearchFailed() << ""
            << "";
    }
    void searchAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        QFETCH(QString, address);
        // The stand-in's injected answers are "application/json" with no charset.
        inject(200, body);
        std::optional<PlaceInfo> place;
        // The exception is caught here so its message can be compared with the row's expected
        // failure.
        try {
            place = testsupport::await(repo.searchPlace("paghman road"));
        } catch (const AppException& e) {
            QCOMPARE(e.message(), failure);
            return;
        }
        // Getting this far on a row that expects a failure fails the test.
        QVERIFY2(failure.isEmpty(), "expected a failure");
        // An empty address marks a row where no place is expected.
        if (address.isEmpty()) {
            QVERIFY(!place);
            return;
        }
        QVERIFY(place);
        QTEST(place->city, "city");
        QCOMPARE(place->address, address);
    }

    void searchFailures_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("requests");
        // With no key, a search gives the unavailable text and sends nothing; with a wrong key or
        // a 503, it gives the search-failed text after one request.
        QTest::newRow("no key: unavailable, nothing sent")
            << "" << 0 << AppStrings::errorMapServiceUnavailable() << 0;
        QTest::newRow("bad key: 401") << "pk.wrong" << 0 << AppStrings::errorMapSearchFailed() << 1;
        QTest::newRow("service error: 503") << kKey << 503 << AppStrings::errorMapSearchFailed() << 1;
    }
    void searchFailures() {
        QFETCH(QString, key);
        QFETCH(int, status);
        useKey(key);
        if (status != 0)
            inject(status, R"({"message":"down"})");
        QTEST(failureOf(repo.searchPlace("Kabul")), "failure");
        QTEST(int(geocodingRequests().size()), "requests");
    }

    // A failed answer's body is logged in short, and cleared of the key before the cut: with the
    // key again and again in the body, a cut made first would leave a piece of it at the end.
    void aFailedAnswerIsLoggedInShort() {
        const QString secret = QStringLiteral("pk.secret-4f2a9c");
        useKey(secret);
        QString message;
        // The message is 1000 repeats of `"x"` plus the secret, far longer than the 1000-character
        // limit checked below.
        for (int i = 0; i < 1000; ++i)
            message += QLatin1Char('x') + secret;
        const QString printed = testsupport::captureStdout([&] {
            service.control("fail",
                            QJsonObject{{"status", 500}, {"body", QJsonObject{{"message", message}}}});
            QCOMPARE(failureOf(repo.fetchPlace(34.5553, 69.2075)), AppStrings::errorMapSearchFailed());
        });
        // Not even the secret's first four characters may be printed.
        QVERIFY2(!printed.contains(secret.left(4)), qPrintable(printed));
        QVERIFY2(printed.size() < 1000, qPrintable(QString::number(printed.size())));
#ifndef NDEBUG
        // Only checked when `NDEBUG` is not defined. Each copy of the secret appears as `***`,
        // which shows the key was removed before the body was cut.
        QVERIFY2(printed.contains("Mapbox API error: 500 - {\"message\":\"x***x***"), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("… (%1 bytes)").arg(message.size() + 14)),
                 qPrintable(printed));
#endif
    }

    // The key rides in the address: no log line and no failure text may carry it, whatever the
    // answer says.
    void keyNeverShown() {
        const QString secret = QStringLiteral("pk.secret-4f2a9c");
        useKey(secret);
        QStringList failures;
        const QString printed = testsupport::captureStdout([&] {
            // `count` 2 makes the fake service answer both the lookup and the search with this
            // 500.
            service.control("fail", QJsonObject{{"status", 500},
                                                {"count", 2},
                                                {"body", QJsonObject{{"message", "bad token " + secret}}}});
            failures << failureOf(repo.fetchPlace(34.5553, 69.2075));
            failures << failureOf(repo.searchPlace("Kabul"));
            // No answer at all: the client's failure text names the address.
            qputenv("ORVANE_GEOCODING_URL", "http://127.0.0.1:1");
            failures << failureOf(repo.fetchPlace(34.5553, 69.2075));
            failures << failureOf(repo.searchPlace("Kabul"));
            qputenv("ORVANE_GEOCODING_URL", service.baseUrl().toUtf8());
        });
        // Only the two calls that reached the fake service were logged; the refused ones never got
        // there.
        QCOMPARE(geocodingRequests().size(), 2);
        for (const QString& failure : failures)
            QCOMPARE(failure, AppStrings::errorMapSearchFailed());
#ifndef NDEBUG
        QVERIFY2(printed.contains("Mapbox API error: 500"), qPrintable(printed));
        QVERIFY2(printed.contains("127.0.0.1:1"), qPrintable(printed));
#endif
        // This check runs in every build: the secret must not appear in anything printed.
        QVERIFY2(!printed.contains(secret), qPrintable(printed));
    }
};

// Runs without a GUI; the `.moc` include serves the `Q_OBJECT` class declared in this file.
QTEST_GUILESS_MAIN(TestRepoMap)
#include "test_repo_map.moc"
