/*
 * Tests RepoEmployeeImpl against a fake service process that runs for the whole test case. It
 * covers carrier search, listing, both switches, removal, adding a carrier by one-time code, and
 * how each failure maps to a user-facing text. Every test starts in init with a reset service, a
 * fresh signed-in session and repository, and a log mark after setup. inject makes the service
 * answer the next request to a path with a chosen status and optional body, and requestsTo reads
 * back what was sent. Data-driven tests name operations as strings, and operationNamed turns them
 * into tasks so one table covers all of them.
 */
#include "support/app_failure.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_service_process.h"
#include "support/signed_in_session.h"

#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_employee_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <presentation/resources/app_string.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

#include <functional>

using namespace std::chrono_literals;
using orvane::AppErrorKind;
using orvane::AppException;
using orvane::AppStrings;
using orvane::RepoEmployeeImpl;
using orvane::RestSession;
using orvane::SecureStorageService;

using testsupport::failureOf;
namespace {

// Exact request paths as the service logs them. The switch and delete paths are built by appending
// carrier id 31 and a suffix to kManage.
const QString kManage = QStringLiteral("/api/vendor/manage-carriers/");
const QString kAdd = QStringLiteral("/api/vendor/add-carrier/");
const QString kFree = QStringLiteral("/api/vendor/carriers-now/");
const QString kSearch = QStringLiteral("/api/vendor/manage-carriers/search-carrier/");

// One repository operation, by name, as a task that drops its result.
using Operation = std::function<QCoro::Task<>(RepoEmployeeImpl&)>;
// Returns an empty function for a name not listed, so the tables must use exactly these names. The
// arguments are fixed: phone +93700000204 and carrier 31, which match the paths built in
// everyOtherFailureIsGeneric_data.
Operation operationNamed(const QString& name) {
    if (name == "fetchFreeEmployees")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.fetchFreeEmployees(); };
    if (name == "fetchAllEmployees")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.fetchAllEmployees(); };
    if (name == "searchCarrier")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.searchCarrier("+93700000204"); };
    if (name == "sendOtpToCarrier")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.sendOtpToCarrier("+93700000204"); };
    if (name == "verifyCarrierOtp")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> {
            co_await r.verifyCarrierOtp("+93700000204", "654321");
        };
    if (name == "toggleEmployeeOnline")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.toggleEmployeeOnline(31); };
    if (name == "toggleEmployeeStatus")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.toggleEmployeeStatus(31); };
    if (name == "deleteCarrier")
        return [](RepoEmployeeImpl& r) -> QCoro::Task<> { co_await r.deleteCarrier(31); };
    return {};
}

// Text that is not a JSON object parses to an empty object, which inject then sends as no body at
// all.
QJsonObject jsonObject(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// The service lives for the whole run, while the session and repository are replaced before each
// test.
class TestRepoEmployee : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    std::unique_ptr<RestSession> session;
    std::unique_ptr<RepoEmployeeImpl> repo;

    // The next request to path (any, when empty) is answered with status and body.
    void inject(int status, const QString& path, const QJsonObject& body = {}) {
        // An empty body becomes nullopt, so the service keeps its default body for that status. A
        // nonempty body replaces the default.
        service.failNext(
            {.path = path, .status = status, .body = body.isEmpty() ? std::nullopt : std::optional(body)});
    }
    // Matches on the exact path, so kManage does not pick up its subpaths such as the search or
    // switch paths. Each logged entry is read here as an object with path, query, method and body.
    QList<QJsonObject> requestsTo(const QString& path) const {
        QList<QJsonObject> found;
        for (const auto& line : service.requests()) {
            if (line["path"].toString() == path)
                found.append(line);
        }
        return found;
    }
    // Reads a carrier's state back through the repository, by doing a full listing. It returns an
    // empty object when the id is absent, which is how switchesAndRemoval detects a removal. A
    // missing isActive counts as false. The listing itself is a request to kManage.
    QJsonObject carrierInStore(qint64 id) {
        const auto [carriers, status] = testsupport::await(repo->fetchAllEmployees());
        for (const auto& c : carriers) {
            if (c.id == id)
                return QJsonObject{{"active", c.isActive.value_or(false)}, {"online", c.isOnline}};
        }
        return {};
    }

private slots:
    // If the service cannot start, the whole case fails with the service's own error text. English
    // translations are loaded so the AppStrings texts compared later are the bundle's texts.
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        testsupport::useBundleTranslations(testsupport::kEnUs);
        // The three texts must differ, or a test could not tell them apart.
        QCOMPARE(QSet<QString>({AppStrings::errorGenericPleaseTryAgain(), AppStrings::errorCarrierNotFound(),
                                AppStrings::errorCarrierAlreadyAdded()})
                     .size(),
                 3);
        // The not-found text must not begin with error., so each comparison is checked against a
        // message rather than that kind of string.
        QVERIFY(!AppStrings::errorCarrierNotFound().startsWith("error."));
    }
    void init() {
        // The reset comes first so that state left by an earlier test cannot leak into the next
        // one, such as carrier 31 being deleted or Farid Haidari being added. markLog comes last
        // so that sign-in and setup requests are not counted.
        service.control("reset");
        session = testsupport::signedInSession(service);
        repo = std::make_unique<RepoEmployeeImpl>(session->client(), orvane::LoggerService::instance());
        service.markLog();
    }

    void search_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("found");   // the carrier's name when found
        QTest::addColumn<QString>("failure"); // notFound, alreadyAdded, generic
        QTest::addColumn<int>("injected");    // a status the service answers with instead, or 0
        QTest::addColumn<QString>("wire");    // the query as it went, when the row tells it
        // This is the only row that succeeds: the service finds the carrier and returns the name,
        // and no failure text is produced.
        QTest::newRow("international form") << "+93700000204"
                                            << "Farid Haidari"
                                            << "" << 0 << "phone_number=+93700000204";
        // A number that already belongs to the vendor makes the service answer 400, which must
        // surface as alreadyAdded.
        QTest::newRow("one of the vendor's carriers: 400") << "+93700000201"
                                                           << ""
                                                           << "alreadyAdded" << 0 << "";
        QTest::newRow("no such account: 404") << "+93700000999"
                                              << ""
                                              << "notFound" << 0 << "";
        // The encoding rows compare the raw query. &, =, #, blank and % are percent-encoded, while
        // + stays literal. For example, +93%2B700 goes out as +93%252B700, so the service decodes
        // back to the typed text and never to +93+700.
        QTest::newRow("an ampersand adds no parameter")
            << "+93700000204&x=1"
            << ""
            << "notFound" << 0 << "phone_number=+93700000204%26x%3D1";
        QTest::newRow("a hash cuts nothing") << "+93700000204#1"
                                             << ""
                                             << "notFound" << 0 << "phone_number=+93700000204%231";
        QTest::newRow("blank and plus stay") << "+93 700000204"
                                             << ""
                                             << "notFound" << 0 << "phone_number=+93%20700000204";
        QTest::newRow("a percent sign stays one") << "+93%2B700"
                                                  << ""
                                                  << "notFound" << 0 << "phone_number=+93%252B700";
        // Injected statuses other than 400 and 404 fall to the generic text.
        QTest::newRow("500") << "+93700000204"
                             << ""
                             << "generic" << 500 << "";
        QTest::newRow("403") << "+93700000204"
                             << ""
                             << "generic" << 403 << "";
        // An injected 404 with the default body still maps to notFound, and an injected 400 still
        // maps to alreadyAdded. The mapping therefore follows the status, whatever the body holds.
        QTest::newRow("a 404 however it comes") << "+93700000204"
                                                << ""
                                                << "notFound" << 404 << "";
        QTest::newRow("a 400 however it comes") << "+93700000204"
                                                << ""
                                                << "alreadyAdded" << 400 << "";
    }
    void search() {
        QFETCH(QString, phone);
        QFETCH(QString, found);
        QFETCH(QString, failure);
        QFETCH(int, injected);
        QFETCH(QString, wire);
        if (injected)
            inject(injected, kSearch);
        QString name;
        // The kind starts as generic, so a success leaves it generic, matching kinds.value's
        // default for the empty and generic rows.
        AppErrorKind kind = AppErrorKind::generic;
        // failureOf gives the failure text, empty when the task succeeded, and writes the error
        // kind through the pointer.
        const QString failed = failureOf(
            [&]() -> QCoro::Task<> {
                const auto carrier = co_await repo->searchCarrier(phone);
                name = carrier.name;
            }(),
            &kind);
        const QMap<QString, QString> texts{{"", ""},
                                           {"notFound", AppStrings::errorCarrierNotFound()},
                                           {"alreadyAdded", AppStrings::errorCarrierAlreadyAdded()},
                                           {"generic", AppStrings::errorGenericPleaseTryAgain()}};
        QCOMPARE(failed, texts[failure]);
        const QMap<QString, AppErrorKind> kinds{{"notFound", AppErrorKind::notFound},
                                                {"alreadyAdded", AppErrorKind::alreadyAdded}};
        QCOMPARE(kind, kinds.value(failure, AppErrorKind::generic));
        QCOMPARE(name, found);
        // The service received the number whole, as the only parameter.
        const auto lines = requestsTo(kSearch);
        QCOMPARE(lines.size(), 1);
        // Fully decoding the logged query and comparing it to phone proves the number round-trips.
        // A count of one item proves nothing split off into a second parameter.
        QUrlQuery query(lines.first()["query"].toString());
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue("phone_number", QUrl::FullyDecoded), phone);
        QCOMPARE(lines.first()["method"].toString(), "GET");
        // The raw wire form is checked only on rows that give one.
        if (!wire.isEmpty())
            QCOMPARE(lines.first()["query"].toString(), wire);
    }

    void lists() {
        // This expects the three carriers the reset service starts with. The busy and free counts
        // come from the listing's own fields.
        const auto [carriers, status] = testsupport::await(repo->fetchAllEmployees());
        QCOMPARE(carriers.size(), 3);
        QCOMPARE(carriers[0].name, "Rahim Ahmadi");
        QCOMPARE(carriers[0].lastLocation, (QList<double>{34.5312, 69.1701}));
        QCOMPARE(carriers[2].isActive, std::optional<bool>(false));
        QCOMPARE(status.busyCarriers, 1);
        QCOMPARE(status.freeCarriers, 1);
        const auto free = testsupport::await(repo->fetchFreeEmployees());
        QCOMPARE(free.size(), 1);
        QCOMPARE(free[0].id, 31);
        QCOMPARE(free[0].profile, "");

        // A body with no free count yields freeCarriers 0 rather than a failure, and an empty
        // carriers list is not an error.
        inject(200, kManage, jsonObject(R"({"carriers": [], "busy_carriers": 2})"));
        const auto [none, counts] = testsupport::await(repo->fetchAllEmployees());
        QVERIFY(none.isEmpty());
        QCOMPARE(counts.busyCarriers, 2);
        QCOMPARE(counts.freeCarriers, 0);
    }

    void everyOtherFailureIsGeneric_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // the injected answer's body, empty for the default
        // Seven operations crossed with 400, 404 and 500 give 21 rows. searchCarrier is left out
        // of that grid because its 400 and 404 have their own texts.
        const QList<std::pair<QString, QString>> operations{
            {"fetchFreeEmployees", kFree},
            {"fetchAllEmployees", kManage},
            {"sendOtpToCarrier", kAdd},
            {"verifyCarrierOtp", kAdd},
            {"toggleEmployeeOnline", kManage + "31/enable-disable-livetracking/"},
            {"toggleEmployeeStatus", kManage + "31/enable-disable-carrier/"},
            {"deleteCarrier", kManage + "31/"},
        };
        for (const auto& [operation, path] : operations) {
            for (int status : {400, 404, 500}) {
                QTest::addRow("%s %d", qPrintable(operation), status)
                    << operation << path << status << QByteArray();
            }
        }
        // Malformed 200 answers must also fail generically: a required field missing, a list
        // absent, an element that is not an object, or a wrong type.
        QTest::newRow("free carrier without return time")
            << "fetchFreeEmployees" << kFree << 200
            << QByteArray(R"({"carriers": [{"id": 1, "name": "Rahim"}]})");
        QTest::newRow("free carriers without the list")
            << "fetchFreeEmployees" << kFree << 200 << QByteArray("{}");
        QTest::newRow("carriers without the list")
            << "fetchAllEmployees" << kManage << 200 << QByteArray(R"({"busy_carriers": 2})");
        QTest::newRow("a carrier that is no object")
            << "fetchAllEmployees" << kManage << 200 << QByteArray(R"({"carriers": [5]})");
        // Here 34 has no decimal part, and the test expects such a position to be rejected.
        QTest::newRow("a carrier with an integer position")
            << "fetchAllEmployees" << kManage << 200
            << QByteArray(R"({"carriers": [{"id": 1, "last_location": [34, 69.2]}]})");
        QTest::newRow("a found carrier without id")
            << "searchCarrier" << kSearch << 200 << QByteArray(R"({"name": "Farid"})");
    }
    void everyOtherFailureIsGeneric() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // An empty body column means the service keeps its default body for the status.
        inject(status, path, body.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(body).object());
        QCOMPARE(failureOf(operationNamed(operation)(*repo)), AppStrings::errorGenericPleaseTryAgain());
        QCOMPARE(requestsTo(path).size(), 1); // nothing retried
    }

    // The repository points at a URL where no service answers, with its own session and
    // interceptors. All eight operations, search included, must give the generic text, so a
    // missing answer never reads as notFound or alreadyAdded.
    void noAnswerIsGeneric() {
        const QString stopped = testsupport::FakeServiceProcess::stoppedServiceUrl();
        QVERIFY(!stopped.isEmpty());
        RestSession dead(kit::http::ClientOptions{stopped, 5s}, SecureStorageService::instance());
        dead.installInterceptors();
        RepoEmployeeImpl offline(dead.client(), orvane::LoggerService::instance());
        for (const char* name :
             {"fetchFreeEmployees", "fetchAllEmployees", "searchCarrier", "sendOtpToCarrier",
              "verifyCarrierOtp", "toggleEmployeeOnline", "toggleEmployeeStatus", "deleteCarrier"}) {
            QCOMPARE(failureOf(operationNamed(name)(offline)), AppStrings::errorGenericPleaseTryAgain());
        }
    }

    void switchesAndRemoval() {
        // Carrier 31 starts active and online. The log is marked after this listing, and each
        // switch flips one flag through a GET.
        QCOMPARE(carrierInStore(31), (QJsonObject{{"active", true}, {"online", true}}));
        service.markLog();
        testsupport::await(repo->toggleEmployeeOnline(31));
        QCOMPARE(carrierInStore(31), (QJsonObject{{"active", true}, {"online", false}}));
        testsupport::await(repo->toggleEmployeeStatus(31));
        QCOMPARE(carrierInStore(31), (QJsonObject{{"active", false}, {"online", false}}));
        const auto online = requestsTo(kManage + "31/enable-disable-livetracking/");
        const auto active = requestsTo(kManage + "31/enable-disable-carrier/");
        // carrierInStore only requests kManage, so a count of one on each switch path is the
        // toggle call itself.
        QCOMPARE(online.size(), 1);
        QCOMPARE(active.size(), 1);
        QCOMPARE(online.first()["method"].toString(), "GET");
        QCOMPARE(active.first()["method"].toString(), "GET");

        // After the DELETE, the listing no longer holds 31, so carrierInStore returns an empty
        // object.
        testsupport::await(repo->deleteCarrier(31));
        QCOMPARE(requestsTo(kManage + "31/").first()["method"].toString(), "DELETE");
        QCOMPARE(carrierInStore(31), QJsonObject());
        // Gone now: the service answers 404, which is no special case here.
        QCOMPARE(failureOf(repo->deleteCarrier(31)), AppStrings::errorGenericPleaseTryAgain());
        // Toggling a carrier that is gone also ends in the generic text.
        QCOMPARE(failureOf(repo->toggleEmployeeOnline(31)), AppStrings::errorGenericPleaseTryAgain());
    }

    void addingACarrier() {
        const QString phone = "+93700000204";
        testsupport::await(repo->sendOtpToCarrier(phone));
        // A wrong code fails generically. The right code then succeeds, so the log holds three
        // requests: PATCH, failed POST, then the accepted POST at index 2.
        QCOMPARE(failureOf(repo->verifyCarrierOtp(phone, "0000")), AppStrings::errorGenericPleaseTryAgain());
        testsupport::await(repo->verifyCarrierOtp(phone, "654321"));
        const auto lines = requestsTo(kAdd);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0]["method"].toString(), "PATCH");
        QCOMPARE(QJsonDocument::fromJson(lines[0]["body"].toString().toUtf8()).object(),
                 (QJsonObject{{"phone_number", phone}}));
        QCOMPARE(lines[2]["method"].toString(), "POST");
        QCOMPARE(QJsonDocument::fromJson(lines[2]["body"].toString().toUtf8()).object(),
                 (QJsonObject{{"phone_number", phone}, {"otp", "654321"}}));
        // Comparing the raw text also fixes the compact form and the key order, phone_number
        // before otp.
        QCOMPARE(lines[2]["body"].toString(), R"({"phone_number":")" + phone + R"(","otp":"654321"})");

        // The new carrier appears last and raises the free count from 1 to 2. Searching that
        // number afterwards now gives alreadyAdded instead of a name.
        const auto [carriers, status] = testsupport::await(repo->fetchAllEmployees());
        QCOMPARE(carriers.size(), 4);
        QCOMPARE(carriers.last().name, "Farid Haidari");
        QCOMPARE(status.freeCarriers, 2);
        QCOMPARE(failureOf([&]() -> QCoro::Task<> { co_await repo->searchCarrier(phone); }()),
                 AppStrings::errorCarrierAlreadyAdded());
    }
};

// The test runs without a GUI, but with the Qt core event loop the coroutines rely on.
QTEST_GUILESS_MAIN(TestRepoEmployee)
#include "test_repo_employee.moc"
