/*
 * Exercises the order repository against a fake service process reached over real HTTP and a
 * realtime socket. Before each test, init resets the service, writes freshly issued tokens into an
 * in-memory secure store, builds a RestSession and a RepoOrderImpl over its client, and marks the
 * service's log. Each test then compares what the repository returns, or the text it fails with,
 * against the requests the service logged: method, path, decoded query, headers and body. The
 * later tests drive an OrderCubit over the same repository and a SocketService to follow live
 * pushes, decisions, paging and carrier hand-over from end to end.
 */
#include "support/app_failure.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_channels.h"
#include "support/fake_service_process.h"
#include "support/stdout_capture.h"

#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_order_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/socker_models/subscribe_vendor_message.h>
#include <infrastructure/services/socket_service.h>
#include <kit/core/storage/secure_store.h>
#include <kit/core/support/audio_player.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/resources/app_string.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// Path of the order list endpoint; single-order paths are built by appending the id and a slash,
// as in "102/".
const QString kOrdersPath = QStringLiteral("/api/vendor/vendor-orders/");

// Joins the ids with commas in the order given, so orders 102 then 101 give "102,101"; an empty
// list gives an empty string, which the data tables use to mean that nothing is listed.
template <typename Orders> QString idsOf(const Orders& orders) {
    QStringList out;
    for (const Order& o : orders)
        out << QString::number(o.id);
    return out.join(QLatin1Char(','));
}

} // namespace

// Fixture that keeps one fake service process for the whole run and builds a fresh session and
// repository for every test; the repository is built over the session's client, so cleanup drops
// it before the session.
class TestRepoOrderImpl : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    // Rebuilt in init and again by tests that need another base URL; it must outlive the
    // repository built over its client.
    std::unique_ptr<RestSession> session;
    // Uses the session's client and the shared logger; reset first in cleanup because it depends
    // on the session.
    std::unique_ptr<RepoOrderImpl> repo;
    // Issued by the service in init; the tests expect it back as the Bearer authorization header.
    QString accessToken;
    // Read from the same issue-tokens answer and put into vendor subscribe messages.
    qint64 accountId = 0; // the vendor the stand-in's realtime events go to

    // The service's logged requests to one path, as JSON objects with method, path, query, headers
    // and body.
    QList<QJsonObject> requestsTo(const QString& path) const { return service.requestsTo(path); }
    // The texts the app sent on the realtime channel since the log was marked.
    QStringList channelBodies() const {
        QStringList bodies;
        // Realtime messages share the service's log with HTTP requests and carry the method "WS";
        // they are kept in the order the log gives them, which ordersArriveAndAreDecided relies
        // on.
        for (const auto& line : service.requests()) {
            if (line[QStringLiteral("method")].toString() == QLatin1String("WS"))
                bodies << line[QStringLiteral("body")].toString();
        }
        return bodies;
    }
    // Decodes percent escapes so that queries compare in readable form; a time with "%3A" compares
    // with ":".
    static QString query(const QJsonObject& line) {
        return QUrl::fromPercentEncoding(line[QStringLiteral("query")].toString().toUtf8());
    }
    // The text an operation fails with (its kind in lastKind); empty when it succeeds.
    AppErrorKind lastKind = AppErrorKind::generic;
    // Sets lastKind back to generic before each call, so an operation that succeeds leaves generic
    // rather than the kind from an earlier call.
    template <typename T> QString failureOf(QCoro::Task<T> task) {
        lastKind = AppErrorKind::generic;
        return testsupport::failureOf(std::move(task), &lastKind);
    }

private slots:
    // Starts the fake service process once for all tests; if it cannot start, the run stops with
    // the text it reported.
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
    }
    // Resets the service's data, then replaces the secure store with an in-memory one so that
    // tokens from one test never reach the next; the tokens are written before the session is
    // built over that store.
    void init() {
        service.control(QStringLiteral("reset"));
        auto& store = SecureStorageService::instance();
        store.setStore(std::make_unique<kit::MemorySecureStore>());
        const QJsonObject pair = service.control(QStringLiteral("issue-tokens"));
        accessToken = pair[QStringLiteral("access")].toString();
        accountId = pair[QStringLiteral("id")].toInteger();
        testsupport::await(store.write(SecureStorageService::kAuthToken, accessToken));
        testsupport::await(
            store.write(SecureStorageService::kRefreshToken, pair[QStringLiteral("refresh")].toString()));
        // The client uses the service's address and a five-second timeout; installing the
        // interceptors is what adds the authorization and device headers checked later.
        session = std::make_unique<RestSession>(kit::http::ClientOptions{service.baseUrl(), 5s}, store);
        session->installInterceptors();
        repo = std::make_unique<RepoOrderImpl>(session->client(), LoggerService::instance());
        // Marked last so that log checks count only the requests a test makes after setup.
        service.markLog();
    }
    void cleanup() {
        repo.reset();
        session.reset();
        // Puts back the page size of 10, because the paging test lowers it to 3 and later tests
        // expect the service's full first page.
        service.control(QStringLiteral("page-size"), {{"size", 10}});
    }

    // Every waiting order the service holds, walked page by page through the repository.
    QStringList waitingSet() {
        // Follows each page's next link until the service gives none; the do-while asks for the
        // first page even though next starts empty. With a page size of 3 and nine waiting orders,
        // this makes three requests.
        QStringList ids;
        std::optional<QString> next;
        do {
            const auto page =
                testsupport::await(repo->fetchOrders(OrderStatus::wait, std::nullopt, std::nullopt, next));
            for (const Order& order : page.results)
                ids << QString::number(order.id);
            next = page.next;
        } while (next);
        return ids;
    }

    // A status tab name for fromString, optional start and end times (an invalid time means none),
    // an optional next link, the query the service should receive, and the ids it should list.
    void listRequests_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("next"); // {api} is the service's address; empty: none
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("listed");
        // Times without a zone are written without a suffix, and UTC times end in "Z", as the
        // expected queries show.
        const QDateTime may1(QDate(2025, 5, 1), QTime(0, 0));
        const QDateTime may31(QDate(2025, 5, 31), QTime(0, 0));
        QTest::newRow("waiting tab") << "waiting" << QDateTime() << QDateTime() << ""
                                     << "status=waiting"
                                     << "101";
        QTest::newRow("waiting tab in May")
            << "waiting" << may1 << may31 << ""
            << "status=waiting&start=2025-05-01T00:00:00.000&end=2025-05-31T00:00:00.000"
            << "101";
        QTest::newRow("start only") << "carrying" << may1 << QDateTime() << ""
                                    << "status=carrying&start=2025-05-01T00:00:00.000"
                                    << "103";
        // The time carries milliseconds and is written with three digits, as ".250".
        QTest::newRow("a UTC time") << "delivered"
                                    << QDateTime(QDate(2025, 5, 20), QTime(12, 30, 5, 250), Qt::UTC)
                                    << QDateTime() << ""
                                    << "status=delivered&start=2025-05-20T12:30:05.250Z"
                                    << ""; // delivered that morning
        const auto utc = [](int day, int hour, int minute) {
            return QDateTime(QDate(2025, 5, day), QTime(hour, minute), Qt::UTC);
        };
        // Order 101 falls after the end of the first range and inside the second, so only the
        // second range lists it.
        QTest::newRow("range that ends before the order")
            << "waiting" << may1 << utc(20, 12, 0) << ""
            << "status=waiting&start=2025-05-01T00:00:00.000&end=2025-05-20T12:00:00.000Z"
            << "";
        QTest::newRow("range around the order")
            << "waiting" << utc(20, 12, 0) << utc(20, 12, 5) << ""
            << "status=waiting&start=2025-05-20T12:00:00.000Z&end=2025-05-20T12:05:00.000Z"
            << "101";
        // A given next link replaces the status and dates: its own query goes out unchanged, so
        // the preparing order 102 is listed even though the tab asked for is waiting.
        QTest::newRow("next page as given")
            << "waiting" << may1 << may31 << "{api}/api/vendor/vendor-orders/?status=preparing&page=1"
            << "status=preparing&page=1"
            << "102";
    }
    void listRequests() {
        QFETCH(QString, status);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, next);
        QFETCH(QString, query);
        QFETCH(QString, listed);
        // Data rows cannot know the service's port, so the placeholder is filled in here.
        next.replace(QStringLiteral("{api}"), service.baseUrl());
        // Invalid times and an empty link turn into nullopt, so only the parts a row sets reach
        // fetchOrders.
        const auto page = testsupport::await(repo->fetchOrders(
            OrderStatusEx::fromString(status), start.isValid() ? std::optional(start) : std::nullopt,
            end.isValid() ? std::optional(end) : std::nullopt,
            next.isEmpty() ? std::nullopt : std::optional(next)));
        QCOMPARE(idsOf(page.results), listed);
        // The service's count is 1 whenever a row lists its single order, and 0 otherwise.
        QCOMPARE(page.count, listed.isEmpty() ? 0 : 1);
        const auto lines = requestsTo(kOrdersPath);
        // Exactly one GET, so the repository neither retried nor followed the page up with another
        // request.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][QStringLiteral("method")].toString(), QStringLiteral("GET"));
        QCOMPARE(this->query(lines[0]), query);
    }

    // A next-page link is followed on the API's own origin: a TLS proxy that writes its links as
    // "http://", or an internal host name in them, must neither lose the session's headers nor
    // send them elsewhere. The link's path already holds the base path.
    void nextLinksStayOnTheApiOrigin_data() {
        // basePath is added to the service's address as the session's base URL; listed is empty
        // when the request is expected to fail.
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("link"); // {port}: the service's; {closed}: a port nobody serves
        QTest::addColumn<QString>("listed");
        const QString page = QStringLiteral("/api/vendor/vendor-orders/?status=preparing&page=1");
        QTest::newRow("another scheme") << ""
                                        << "https://127.0.0.1:{port}" + page << "102";
        QTest::newRow("another host and port") << ""
                                               << "http://localhost:{closed}" + page << "102";
        // The stand-in serves no base path: the request is all that counts.
        QTest::newRow("a base URL with a path") << "/v1"
                                                << "http://localhost:{closed}/v1" + page << "";
    }
    void nextLinksStayOnTheApiOrigin() {
        QFETCH(QString, basePath);
        QFETCH(QString, link);
        QFETCH(QString, listed);
        // Listening on port 0 obtains a free port; once the probe closes, nobody serves it, so a
        // request that followed the link's host and port would fail instead of reaching the
        // service.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        link.replace(QStringLiteral("{port}"), QString::number(service.port()));
        link.replace(QStringLiteral("{closed}"), QString::number(probe.serverPort()));
        probe.close();
        // Replaces init's session with one whose base URL carries the row's path; the tokens
        // written in init are still in the shared store.
        session = std::make_unique<RestSession>(kit::http::ClientOptions{service.baseUrl() + basePath, 5s},
                                                SecureStorageService::instance());
        session->installInterceptors();
        repo = std::make_unique<RepoOrderImpl>(session->client(), LoggerService::instance());
        QString ids;
        // The fake service serves nothing under "/v1", so with a base path the call throws, and
        // the catch accepts that only for that row.
        try {
            ids = idsOf(
                testsupport::await(repo->fetchOrders(OrderStatus::wait, std::nullopt, std::nullopt, link))
                    .results);
        } catch (const AppException&) {
            QVERIFY(!basePath.isEmpty());
        }
        QCOMPARE(ids, listed);
        // All requests since the mark: there must be one, and it must have reached the service
        // itself.
        const auto lines = service.requests();
        QCOMPARE(lines.size(), 1);
        // The path is the base path plus the list path, not doubled, because the link's path
        // already holds the base path and its scheme and host are dropped.
        QCOMPARE(lines[0][QStringLiteral("path")].toString(), basePath + kOrdersPath);
        QCOMPARE(query(lines[0]), QStringLiteral("status=preparing&page=1"));
        // Both headers that the session's interceptors add must survive the link being rewritten
        // to the API's origin.
        const QJsonObject headers = lines[0][QStringLiteral("headers")].toObject();
        QCOMPARE(headers[QStringLiteral("authorization")].toString(),
                 QStringLiteral("Bearer ") + accessToken);
        QVERIFY(headers.contains(QStringLiteral("x-device-id")));
    }

    // operation chooses the repository call, fail is what the service is told to answer, and text
    // names the expected message.
    void failuresGiveTheirTexts_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("fail"); // the stand-in's "fail" control; empty: none
        QTest::addColumn<QString>("text");     // fetch, generic, invalid
        // status gives a bare error code; answer gives a 200 carrying the parsed body.
        const auto status = [](int code) { return QJsonObject{{"status", code}}; };
        const auto answer = [](const char* body) {
            return QJsonObject{{"status", 200}, {"body", QJsonDocument::fromJson(body).object()}};
        };
        QTest::newRow("list 500") << "list" << status(500) << "fetch";
        QTest::newRow("list 403") << "list" << status(403) << "invalid";
        QTest::newRow("list 404") << "list" << status(404) << "fetch";
        QTest::newRow("page without count") << "list" << answer("{\"results\": []}") << "generic";
        QTest::newRow("page that is a list") << "list" << answer("[]") << "generic";
        // With no failure set, the details call asks for order 999 instead of 101, and the service
        // does not hold it.
        QTest::newRow("details 404") << "details" << QJsonObject{} << "generic";
        QTest::newRow("details 403") << "details" << status(403) << "invalid";
        QTest::newRow("counters 500") << "counters" << status(500) << "generic";
        QTest::newRow("counters 403") << "counters" << status(403) << "invalid";
        QTest::newRow("counters of the wrong type")
            << "counters" << answer("{\"pending_orders\": \"2\"}") << "generic";
        // The "Carrying" variant asks for an estimate on order 103, and the "Waiting" variant
        // assigns order 101, so the service refuses with 400 because of the order's state.
        QTest::newRow("estimate 400: not waiting") << "estimateCarrying" << QJsonObject{} << "generic";
        QTest::newRow("estimate 403") << "estimate" << status(403) << "invalid";
        QTest::newRow("assignment 400: not prepared") << "assignWaiting" << QJsonObject{} << "generic";
        QTest::newRow("assignment 403") << "assign" << status(403) << "invalid";
    }
    void failuresGiveTheirTexts() {
        QFETCH(QString, operation);
        QFETCH(QJsonObject, fail);
        QFETCH(QString, text);
        // An empty fail object sends no control, so the service answers as it normally would.
        if (!fail.isEmpty())
            service.control(QStringLiteral("fail"), fail);
        QString failure;
        if (operation == "list")
            failure =
                failureOf(repo->fetchOrders(OrderStatus::wait, std::nullopt, std::nullopt, std::nullopt));
        else if (operation == "details")
            failure = failureOf(repo->fetchOrderDetails(fail.isEmpty() ? 999 : 101));
        else if (operation == "counters")
            failure = failureOf(repo->fetchOrderDailyReport());
        else if (operation == "estimate" || operation == "estimateCarrying")
            failure = failureOf(repo->estimateOrderTime(operation == "estimate" ? 101 : 103, true));
        else
            failure = failureOf(repo->assignToCarrier(operation == "assign" ? 102 : 101, 7));
        // Maps the text column onto the app's strings: order fetch failure, invalid user type, or
        // the generic try-again text.
        const QString expected = text == "fetch"     ? AppStrings::errorOrderFetchFailed()
                                 : text == "invalid" ? AppStrings::inValidUserType()
                                                     : AppStrings::errorGenericPleaseTryAgain();
        QCOMPARE(failure, expected);
        // A list page past the end is told apart, with the same text.
        const AppErrorKind kind = text == "invalid" ? AppErrorKind::invalidUserType
                                  : operation == "list" && fail.value("status").toInt() == 404
                                      ? AppErrorKind::notFound
                                      : AppErrorKind::generic;
        QCOMPARE(lastKind, kind);
    }

    // One order that does not read is left out with a line naming its id and the reason; the
    // others are listed. No line holds what the customer gave (name, phone, position).
    void unreadableOrdersAreSkipped() {
        // 100,000 opening and closing brackets, nesting far deeper than a recursive reader could
        // follow.
        const QString deep = QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']'));
        // Six entries: a name that is a number, an unknown status, one valid order, a deeply
        // nested phone, a bare string, and an object with no id. Only order 3 reads.
        const QString page = QStringLiteral(R"({"count": 6, "next": null, "previous": null, "results": [
            {"id": 1, "customer_name": 123, "user_phone": "+93799000111"},
            {"id": 2, "customer_name": "Secret Person", "user_phone": "+93799000222", "status": "lost",
             "destination": [34.5551, 69.2075]},
            {"id": 3, "customer_name": "Kept Customer", "status": "waiting"},
            {"id": 4, "customer_name": "Deep Person", "user_phone": %1},
            "not an order",
            {"customer_name": "No Id Person", "paid": "yes"}]})")
                                 .arg(deep);
        // The raw text is sent as it stands, so the nesting reaches the repository's parser
        // unchanged.
        service.control(QStringLiteral("fail"), QJsonObject{{"status", 200}, {"raw", page}});
        // Collects the app's log lines while it is in scope; captureStdout below also gathers what
        // is printed directly.
        testsupport::ConsoleCapture console;
        PaginatedResponse<Order> read;
        const QString printed = testsupport::captureStdout([&] {
            read = testsupport::await(
                repo->fetchOrders(OrderStatus::wait, std::nullopt, std::nullopt, std::nullopt));
        });
        QCOMPARE(idsOf(read.results), QStringLiteral("3"));
        // The count comes from the page itself, not from the number of orders that read.
        QCOMPARE(read.count, 6);
        QStringList skipped;
        for (const QString& line : testsupport::ConsoleCapture::lines()) {
            if (line.startsWith(QLatin1String("Skipped ")))
                skipped << line;
        }
        // One line per skipped entry: the three with ids and the two without.
        QCOMPARE(skipped.size(), 5);
        // The trailing space keeps "item 1 " from matching a longer id that starts with the same
        // digit.
        for (const char* id : {"item 1 ", "item 2 ", "item 4 "})
            QVERIFY2(skipped.filter(QLatin1String(id)).size() == 1, qPrintable(skipped.join('\n')));
        QCOMPARE(skipped.filter(QLatin1String("without an id")).size(), 2);
        const QString everything = testsupport::ConsoleCapture::lines().join('\n') + printed;
        // No customer value from the page, and no run of the nested brackets, may appear in any
        // log line or in printed output.
        for (const char* personal : {"Secret Person", "Deep Person", "No Id Person", "93799000111",
                                     "93799000222", "34.5551", "[[[["})
            QVERIFY2(!everything.contains(QLatin1String(personal)), personal);
    }

    // Answers nested far deeper than the stack could follow: each operation fails with its text,
    // nothing overflows (AddressSanitizer watches), and no line writes the value out.
    void deepAnswersFail_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        // {deep} is replaced in the test method, so the data rows stay small.
        QTest::addColumn<QString>("body"); // {deep} is 100,000 nested lists
        QTest::addColumn<QString>("text"); // fetch, generic; empty: the answer reads
        QTest::newRow("list: a body of nested lists") << "list" << 200 << "{deep}"
                                                      << "generic";
        QTest::newRow("list: a deep count") << "list" << 200 << R"({"count": {deep}, "results": []})"
                                            << "generic";
        QTest::newRow("list: refused with a deep body") << "list" << 500 << R"({"detail": {deep}})"
                                                        << "fetch";
        QTest::newRow("details: a deep phone") << "details" << 200 << R"({"id": 101, "user_phone": {deep}})"
                                               << "generic";
        QTest::newRow("details: a deep cost") << "details" << 200 << R"({"id": 101, "delivery_cost": {deep}})"
                                              << "generic";
        // A field the repository never reads does not stop the order from reading, so the expected
        // failure is empty.
        QTest::newRow("details: a deep field nobody reads")
            << "details" << 200 << R"({"id": 101, "extra": {deep}})"
            << "";
        // A refused details call with an unreadable body still gives the generic text.
        QTest::newRow("details: refused with a deep body") << "details" << 404 << "{deep}"
                                                           << "generic";
        QTest::newRow("counters: a deep counter") << "counters" << 200 << R"({"pending_orders": {deep}})"
                                                  << "generic";
        QTest::newRow("estimate: a body of nested lists") << "estimate" << 200 << "{deep}"
                                                          << "generic";
    }
    void deepAnswersFail() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        // Built here, in the same way as in unreadableOrdersAreSkipped, then put in place of the
        // placeholder.
        const QString deep = QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']'));
        body.replace(QStringLiteral("{deep}"), deep);
        service.control(QStringLiteral("fail"), QJsonObject{{"status", status}, {"raw", body}});
        testsupport::ConsoleCapture console;
        QString failure;
        const QString printed = testsupport::captureStdout([&] {
            if (operation == "list")
                failure =
                    failureOf(repo->fetchOrders(OrderStatus::wait, std::nullopt, std::nullopt, std::nullopt));
            else if (operation == "details")
                failure = failureOf(repo->fetchOrderDetails(101));
            else if (operation == "counters")
                failure = failureOf(repo->fetchOrderDailyReport());
            else
                failure = failureOf(repo->estimateOrderTime(101, true));
        });
        // An empty text column expects success, which failureOf reports as an empty string.
        const QString expected = text == "fetch"     ? AppStrings::errorOrderFetchFailed()
                                 : text == "generic" ? AppStrings::errorGenericPleaseTryAgain()
                                                     : QString();
        QCOMPARE(failure, expected);
        const QString everything = testsupport::ConsoleCapture::lines().join('\n') + printed;
        // The bracket run must not be echoed, and total output stays under 20,000 characters, a
        // tenth of the body's 200,000.
        QVERIFY(!everything.contains(QLatin1String("[[[[")));
        QVERIFY(everything.size() < 20'000);
    }

    // Torn down while a request runs, the repository first, then the client: the request ends as
    // cancelled without touching the repository (AddressSanitizer watches), and says so.
    void repositoryGoneWhileItsRequestRuns() {
        // The endpoint behind fetchOrderDailyReport.
        const QString path = QStringLiteral("/api/vendor/vendor-orders/abstract/");
        // Delays the answer for five seconds, so the request is still running when the objects are
        // torn down.
        service.delayNext({.path = path, .ms = 5000});
        auto running = repo->fetchOrderDailyReport(); // started, not awaited
        // Waits until the service has logged the request, so teardown happens while it is in
        // flight and not before it is sent.
        QTRY_COMPARE(requestsTo(path).size(), 1);
        repo.reset();
        session.reset();
        // Teardown alone completes the task, without waiting out the delay.
        QVERIFY(running.isReady());
        QCOMPARE(failureOf(std::move(running)), AppStrings::errorGenericPleaseTryAgain());
    }

    void countersAndDetails() {
        // The service's seeded data holds one order in each state, so every counter is 1.
        const OrderDashboardStats stats = testsupport::await(repo->fetchOrderDailyReport());
        QCOMPARE(stats.name, QStringLiteral("Demo Kabob House"));
        QCOMPARE(stats.image, std::nullopt);
        QCOMPARE(stats.pendingOrders, 1);
        QCOMPARE(stats.preparingOrders, 1);
        QCOMPARE(stats.carryingOrders, 1);
        QCOMPARE(stats.deliveredOrders, 1);
        QCOMPARE(stats.totalSale, std::optional<double>(1920.5)); // the sales overview's figure of today
        QCOMPARE(requestsTo(QStringLiteral("/api/vendor/vendor-orders/abstract/")).size(), 1);
        // Order 102 is seeded as preparing; the details call goes to the list path plus the id.
        const Order order = testsupport::await(repo->fetchOrderDetails(102));
        QCOMPARE(order.id, 102);
        QCOMPARE(order.status, OrderStatus::preparing);
        QCOMPARE(requestsTo(kOrdersPath + QStringLiteral("102/")).size(), 1);
    }

    // The estimate decides nothing: the order stays waiting until the channel carries the
    // decision (test_realtime_service), so that a decision lost on the way is seen.
    void estimateLeavesTheOrderWaiting_data() {
        // Accepting sends is_accepted=true and gets a preparation time of 20; rejecting gets 0.
        // decidedTab is the tab the order would move to.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("preparation");
        QTest::addColumn<QString>("decidedTab");
        QTest::newRow("accept") << true << "order_id=101&is_accepted=true" << 20 << "preparing";
        QTest::newRow("reject") << false << "order_id=101&is_accepted=false" << 0 << "cancelled";
    }
    void estimateLeavesTheOrderWaiting() {
        QFETCH(bool, accepted);
        QFETCH(QString, query);
        QFETCH(int, preparation);
        QFETCH(QString, decidedTab);
        // The estimate returns order 101's cost and delivery cost whichever way the decision goes.
        const OrderCalculation estimate = testsupport::await(repo->estimateOrderTime(101, accepted));
        QCOMPARE(estimate.orderId, 101);
        QCOMPARE(estimate.orderCost, 800);
        QCOMPARE(estimate.deliveryCost, 50.0);
        QCOMPARE(estimate.preparationTime, preparation);
        const auto lines = requestsTo(QStringLiteral("/api/vendor/estimate-order-time/"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(this->query(lines[0]), query);
        // The order is still in the waiting tab and absent from the decided one, so the estimate
        // changed nothing on the service.
        const auto waiting = testsupport::await(
            repo->fetchOrders(OrderStatus::wait, std::nullopt, std::nullopt, std::nullopt));
        QCOMPARE(idsOf(waiting.results), QStringLiteral("101"));
        const auto decided = testsupport::await(repo->fetchOrders(OrderStatusEx::fromString(decidedTab),
                                                                  std::nullopt, std::nullopt, std::nullopt));
        QVERIFY(!idsOf(decided.results).split(',').contains("101"));
    }

    void emptyEstimateReadsAsZeros() {
        // failNext answers only the next request, here with 200 and an empty object.
        service.failNext({.status = 200, .body = QJsonObject{}});
        // An empty answer gives a default-built OrderCalculation, not a failure.
        QCOMPARE(testsupport::await(repo->estimateOrderTime(101, true)), OrderCalculation{});
    }

    void assignmentMakesTheOrderCarrying() {
        testsupport::await(repo->assignToCarrier(102, 7));
        const auto lines = requestsTo(QStringLiteral("/api/vendor/set-order-state-carrying/"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][QStringLiteral("method")].toString(), QStringLiteral("POST"));
        const QJsonObject body =
            QJsonDocument::fromJson(lines[0][QStringLiteral("body")].toString().toUtf8()).object();
        // Compared as objects first, then as text, so both the values and the member order are
        // checked.
        QCOMPARE(body, (QJsonObject{{"order_id", 102}, {"carrier_id", 7}}));
        // The members go out in the order the service documents, as the other bodies do.
        QCOMPARE(lines[0][QStringLiteral("body")].toString(),
                 QStringLiteral(R"({"order_id":102,"carrier_id":7})"));
        // The id is sent as a JSON number, not a string.
        QVERIFY(body.value("order_id").isDouble());
        QCOMPARE(testsupport::await(repo->fetchOrderDetails(102)).status, OrderStatus::carrying);
        // The seeded carrying order plus 102 makes two.
        QCOMPARE(testsupport::await(repo->fetchOrderDailyReport()).carryingOrders, 2);
    }

    // The service's pages are cut by position: orders decided, cancelled or placed between two
    // pages move the others up or down. Paged to the end, the list is still the service's
    // waiting set, each order once, and no page answers 404.
    void pagingAfterChangesReachesEveryOrder_data() {
        // change is the event applied between the first page and the rest; times is how often it
        // happens.
        QTest::addColumn<QString>("change"); // decide, cancel, place
        QTest::addColumn<int>("times");
        for (const char* change : {"decide", "cancel", "place"}) {
            // With three orders to a page, 3 changes shift a whole page.
            for (int times : {0, 1, 2, 3}) { // 3: a whole page
                const QString name = QStringLiteral("%1 x%2").arg(QLatin1String(change)).arg(times);
                QTest::newRow(qPrintable(name)) << QString::fromLatin1(change) << times;
            }
        }
    }
    void pagingAfterChangesReachesEveryOrder() {
        QFETCH(QString, change);
        QFETCH(int, times);
        // Small pages make a few changes enough to move orders across page edges.
        service.control(QStringLiteral("page-size"), {{"size", 3}});
        // Nine waiting orders: copies placed while no channel listens.
        while (waitingSet().size() < 9)
            QVERIFY(service.control(QStringLiteral("realtime_demo_order"))["ok"].toBool());
        testsupport::FakeChannels plugins;
        // Answers the audio plugin's play call, which the cubit makes when an order arrives.
        plugins.answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
        SocketService socket;
        OrderCubit cubit(*repo, std::make_unique<SocketOrderChannel>(socket));
        QVERIFY(testsupport::await(socket.connect(service.realtimeUrl(accessToken), false)));
        // Subscribes as the vendor from init, so the service's pushes for that account reach this
        // socket.
        socket.send(SubscribeVendorMessage{.vendorId = accountId}.toJson());
        // Once a push reaches the app, the subscription has been read.
        const qint64 someWaiting = waitingSet().first().toLongLong();
        // sent == 1 means one subscriber received the push; the flag keeps a later re-check from
        // pushing again.
        bool pushed = false; // QTRY_VERIFY asks once more when it has passed: push only once
        QTRY_VERIFY(pushed || (pushed = service
                                            .control(QStringLiteral("realtime_new_order"),
                                                     {{"order_id", someWaiting}})["sent"]
                                            .toInt() == 1));
        // The pushed order showing up in the cubit proves that the subscription was read before
        // any change is made.
        QTRY_VERIFY(cubit.state().isListed(someWaiting));
        // A fresh first page: three orders and a link to the next.
        testsupport::await(cubit.fetchOrders());
        QCOMPARE(cubit.state().orders.results.size(), 3);
        QVERIFY(cubit.state().orders.next);
        for (int i = 0; i < times; ++i) {
            const qint64 top = cubit.state().orders.results.first().id;
            if (change == "decide") {
                // Accepting through the cubit removes the order locally at once; the service's
                // state is polled until it shows preparing.
                testsupport::await(cubit.updateOrderStatus(top, true));
                QVERIFY(!cubit.state().isListed(top));
                QTRY_COMPARE(testsupport::await(repo->fetchOrderDetails(top)).status, OrderStatus::preparing);
            } else if (change == "cancel") {
                // The service pushes a cancellation of the top order, and the cubit drops it when
                // the push arrives.
                QCOMPARE(
                    service.control(QStringLiteral("realtime_order_cancelled"), {{"order_id", top}})["sent"]
                        .toInt(),
                    1);
                QTRY_VERIFY(!cubit.state().isListed(top));
            } else {
                // A newly placed order is pushed and must appear in the cubit's list.
                const QJsonObject placed = service.control(QStringLiteral("realtime_demo_order"));
                QCOMPARE(placed["sent"].toInt(), 1);
                QTRY_VERIFY(cubit.state().isListed(placed["order_id"].toInteger()));
            }
        }
        service.markLog();
        // Loads until no next link is left, capped at ten pages so that a link that never ends
        // cannot hang the test.
        for (int pages = 0; cubit.state().orders.next && pages < 10; ++pages) {
            testsupport::await(cubit.loadNextPage());
            // No page past the end: a 404 would show as a failure or fetch the list again.
            QVERIFY2(cubit.state().status == OrderStatusRequest::loaded,
                     qPrintable(cubit.state().errorMessage));
        }
        QVERIFY(!cubit.state().orders.next);
        // The cubit's list is compared with the service's waiting set after sorting both, and the
        // size check beforehand rejects duplicates.
        QStringList listed = idsOf(cubit.state().orders.results).split(QLatin1Char(','));
        QStringList expected = waitingSet();
        QCOMPARE(listed.size(), QSet<QString>(listed.begin(), listed.end()).size()); // each once
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listed, expected);
        socket.disconnect();
    }

    // The whole road over the stand-in's REST server and realtime channel: the list loads, an
    // order arrives live, a decision that cannot go out keeps the order, the repeated one goes out
    // and the order leaves, and a prepared one is handed over.
    void ordersArriveAndAreDecided() {
        testsupport::FakeChannels plugins;
        plugins.answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
        SocketService socket;
        OrderCubit cubit(*repo, std::make_unique<SocketOrderChannel>(socket));
        const QString url = service.realtimeUrl(accessToken);

        // Before any push, only order 101 is waiting, and the counters show one pending order.
        testsupport::await(cubit.fetchOrders());
        QCOMPARE(idsOf(cubit.state().orders.results), QStringLiteral("101"));
        QCOMPARE(cubit.state().dashboardStats.pendingOrders, 1);

        QVERIFY(testsupport::await(socket.connect(url, false)));
        socket.send(SubscribeVendorMessage{.vendorId = accountId}.toJson());
        const QJsonObject push{{"order_id", 102}};
        // Retried until a subscriber receives the push, since the subscription may not have been
        // read yet.
        QTRY_COMPARE(service.control(QStringLiteral("realtime_new_order"), push)["sent"].toInt(), 1);
        // The pushed order goes to the front of the list, raises the new-order count and the
        // pending counter, and plays the sound once.
        QTRY_COMPARE(idsOf(cubit.state().orders.results), QStringLiteral("102,101"));
        QCOMPARE(cubit.state().newOrderCount, 1);
        QCOMPARE(cubit.state().dashboardStats.pendingOrders, 2);
        QCOMPARE(plugins.calls.count(kit::AudioPlayer::kChannel + QStringLiteral(" play")), 1);

        // With the socket closed, the decision cannot go out, so the cubit reports updateError and
        // keeps order 101.
        socket.disconnect();
        testsupport::await(cubit.updateOrderStatus(101, true));
        QCOMPARE(cubit.state().status, OrderStatusRequest::updateError);
        QCOMPARE(cubit.state().errorMessage, AppStrings::errorGenericPleaseTryAgain());
        QVERIFY(cubit.state().isListed(101));

        // Marked so that channelBodies sees only the messages sent after reconnecting.
        service.markLog();
        QVERIFY(testsupport::await(socket.connect(url, false)));
        testsupport::await(cubit.updateOrderStatus(101, true));
        QVERIFY(!cubit.state().isListed(101));
        QStringList heard;
        QTRY_COMPARE((heard = channelBodies()).size(), 2);
        // The first message subscribes to order 101, then the acceptance follows with that order's
        // cost.
        QCOMPARE(heard[0], QStringLiteral("{\"type\":\"SUBSCRIBE_ORDER\",\"data\":{\"orderId\":101}}"));
        const QJsonObject decision = QJsonDocument::fromJson(heard[1].toUtf8()).object();
        QCOMPARE(decision["type"].toString(), QStringLiteral("VENDOR_ACCEPTED"));
        QCOMPARE(decision["data"].toObject()["orderId"].toInteger(), 101);
        QCOMPARE(decision["data"].toObject()["order_cost"].toInteger(), 800);
        // The decision is the channel's: the counters asked at the same time may come before it.
        QTRY_COMPARE(testsupport::await(repo->fetchOrderDetails(101)).status, OrderStatus::preparing);
        testsupport::await(cubit.fetchOrderDailyReport());
        QCOMPARE(cubit.state().dashboardReqStatus, OrderStatusRequest::loaded);
        // Order 101, now accepted, plus the seeded preparing order 102.
        QCOMPARE(cubit.state().dashboardStats.preparingOrders, 2);

        // Switching tabs reloads the list, and the status returns to loaded once the preparing
        // orders arrive.
        cubit.setOrderStatus(OrderStatus::preparing);
        QTRY_COMPARE(cubit.state().status, OrderStatusRequest::loaded);
        QCOMPARE(idsOf(cubit.state().orders.results), QStringLiteral("101,102"));
        // Selects 102 first, so that the assignment updates the selected order to carrying and
        // removes it from the preparing list.
        testsupport::await(cubit.fetchOrder(QStringLiteral("102")));
        testsupport::await(cubit.assignOrderToCarrier(102, 7));
        QCOMPARE(cubit.state().carrierStatus, OrderStatusRequest::updateSuccess);
        QCOMPARE(cubit.state().selectedOrder->status, OrderStatus::carrying);
        QCOMPARE(idsOf(cubit.state().orders.results), QStringLiteral("101"));
        QCOMPARE(testsupport::await(repo->fetchOrderDetails(102)).status, OrderStatus::carrying);

        // A cancellation from the service takes the order off the list.
        socket.send(SubscribeVendorMessage{.vendorId = accountId}.toJson());
        QTRY_COMPARE(
            service
                .control(QStringLiteral("realtime_order_cancelled"), QJsonObject{{"order_id", 101}})["sent"]
                .toInt(),
            1);
        // Cancelling 101 empties the preparing list.
        QTRY_COMPARE(idsOf(cubit.state().orders.results), QString());
        // The cubit is closed before the socket disconnects.
        cubit.close();
        socket.disconnect();
    }
};

// Runs the fixture with a core application and no GUI; the QTRY macros spin its event loop while
// they wait.
QTEST_GUILESS_MAIN(TestRepoOrderImpl)
#include "test_repo_order_impl.moc"
