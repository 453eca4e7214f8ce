/*
 * Checks RestSession against the service process run by FakeServiceProcess. The service's controls
 * expire tokens and fail, delay or stall chosen paths, and its request log shows what actually
 * went out. Tokens live in SecureStorageService, whose store the tests swap: a SlowMemoryStore so
 * that concurrent requests interleave, a FlakySecureStore whose writes or removals a Gate holds,
 * or the system keychain with a hook that holds one job. The sign-out and not-registered hooks
 * only count their calls, so each test checks both the traffic and the session's reactions.
 */
#include "support/await.h"
#include "support/fake_repo_auth.h"
#include "support/fake_service_process.h"
#include "support/flaky_secure_store.h"
#include "support/gate.h"
#include "support/keyring_entries.h"

#include <infrastructure/services/dio_config.h>
#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/socket_service.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>

#include <kit/core/http/plain_client.h>
#include <kit/core/support/dotenv.h>

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>

using namespace std::chrono_literals;
using kit::http::HttpError;
using kit::http::HttpErrorKind;
using kit::http::Request;
using kit::http::Response;
using orvane::RestSession;
using orvane::SecureStorageService;

namespace {

// The request under test in most rows; requestsTo(kVendorPath) counts its original attempts and
// its repeats.
const QString kVendorPath = QStringLiteral("/api/vendor/vendor-details/");
// Renewals go to this path, so the size of requestsTo(kRefreshPath) is the number of refreshes
// sent.
const QString kRefreshPath = QStringLiteral("/accounts/refresh-token/");

// Blocks on the installed store's read; nullopt means the key is absent.
std::optional<QString> stored(const QString& key) {
    return testsupport::await(SecureStorageService::instance().read(key));
}

// Builds a control body from pairs. Since QJsonObject::insert replaces existing keys, a repeated
// key keeps its last value.
QJsonObject rule(std::initializer_list<std::pair<QString, QJsonValue>> fields) {
    QJsonObject object;
    for (const auto& [key, value] : fields)
        object.insert(key, value);
    return object;
}

// A store in memory whose every call waits a moment, as the system keychain does, so that
// concurrent requests really interleave.
class SlowMemoryStore : public kit::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // Each call sleeps 2 ms before reaching the memory store, so the event loop runs in
        // between and other requests make progress.
        co_await QCoro::sleepFor(2ms);
        co_return co_await inner_.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        co_await QCoro::sleepFor(2ms);
        co_await inner_.write(key, value);
    }
    QCoro::Task<> remove(QString key) override {
        co_await QCoro::sleepFor(2ms);
        co_await inner_.remove(key);
    }
    QCoro::Task<> removeAll() override {
        co_await QCoro::sleepFor(2ms);
        co_await inner_.removeAll();
    }
    // The keys themselves, without the app's announcements: as another program changes them.
    kit::MemorySecureStore& inner() { return inner_; }

private:
    // Holds the actual keys; the outer methods only add the delay.
    kit::MemorySecureStore inner_;
};

using Stage = kit::KeychainSecureStore::JobStage;

// One keychain job to hold, the first time it comes, until the test opens the gate.
struct JobHold {
    // stage, operation and key together pick the one keychain job to hold.
    Stage stage = Stage::starting;
    QString operation;
    QString key;
    // The hold stays armed until the first matching job arrives, and it is cleared before that job
    // waits, so later matches pass straight through.
    bool armed = false;
    // Tests poll this flag to learn that the chosen job is now waiting on the gate.
    bool reached = false;
    testsupport::Gate gate;
};

// A job that does not match, or that arrives after the hold was used, returns at once and runs
// normally.
QCoro::Task<> holdIfMatching(std::shared_ptr<JobHold> hold, Stage stage, QString operation, QString key) {
    if (!hold->armed || stage != hold->stage || operation != hold->operation || key != hold->key)
        co_return;
    hold->armed = false;
    hold->reached = true;
    co_await hold->gate.wait();
}

// The keychain entries of the suite's rows, apart from every other suite's.
const QString kKeyringService = QStringLiteral("orvane_business_tests_rest_session");

void clearKeyring() {
    testsupport::clearKeyring(kKeyringService);
}

// Messages printed while a test runs.
QStringList gMessages;
// Installed only around the request being checked; the previous handler is restored afterwards, so
// only the messages of that span are collected.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    gMessages.append(text);
}

} // namespace

class TestRestSession : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    std::unique_ptr<RestSession> session;
    // Both counters are set to 0 in init() and are raised only by the hooks that makeSession
    // installs.
    int signOuts = 0;
    int notRegistered = 0;
    // This pointer does not own the store handed to SecureStorageService in init(). It is only
    // valid while that store stays installed, and some tests replace it.
    SlowMemoryStore* slowStore = nullptr;

    // Replaces any earlier session, for example one with a row's own connect time-out. The hooks
    // only count their calls, so tests compare signOuts and notRegistered afterwards.
    void makeSession(std::chrono::milliseconds connectTimeout) {
        session = std::make_unique<RestSession>(kit::http::ClientOptions{service.baseUrl(), connectTimeout},
                                                SecureStorageService::instance());
        session->installInterceptors();
        session->setSignOutHook([this]() -> QCoro::Task<> {
            ++signOuts;
            co_return;
        });
        session->setNotRegisteredHook([this]() -> QCoro::Task<> {
            ++notRegistered;
            co_return;
        });
    }
    // A token pair issued by the service and stored as a sign-in leaves it.
    QJsonObject signIn() {
        // The service issues a pair it accepts, and both halves are written to the store that is
        // installed now.
        const QJsonObject pair = service.control(QStringLiteral("issue-tokens"));
        auto& store = SecureStorageService::instance();
        testsupport::await(
            store.write(SecureStorageService::kAuthToken, pair[QStringLiteral("access")].toString()));
        testsupport::await(
            store.write(SecureStorageService::kRefreshToken, pair[QStringLiteral("refresh")].toString()));
        return pair;
    }
    QList<QJsonObject> requestsTo(const QString& path) const { return service.requestsTo(path); }
    // The vendor's details asked for; `done` turns true once the request has ended, either way.
    QCoro::Task<> getVendorDetails(bool& done) {
        try {
            co_await session->client().get(kVendorPath);
        } catch (const HttpError&) {
        }
        done = true;
    }
    // Reads one header from a logged request. The tests look headers up by lower-case name, and a
    // missing header reads as an empty string.
    static QString header(const QJsonObject& line, const char* name) {
        return line[QStringLiteral("headers")].toObject()[QLatin1String(name)].toString();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
    }
    void init() {
        // The reset clears the service's tokens, failure rules and delays from the previous test
        // before a new session is made.
        service.control(QStringLiteral("reset"));
        auto slow = std::make_unique<SlowMemoryStore>();
        slowStore = slow.get();
        // Every test starts with a fresh, empty slow store, so no token or device id carries over
        // from the test before.
        SecureStorageService::instance().setStore(std::move(slow));
        signOuts = 0;
        notRegistered = 0;
        makeSession(5s);
        service.markLog();
    }

    void headersGoOnlyToTheApiOrigin_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("target"); // {api} and {other} name the two origins
        QTest::addColumn<bool>("expectHeaders");
        QTest::newRow("no token: device id only")
            << false << "/api/vendor/vendor-orders/?status=waiting" << true;
        QTest::newRow("token: bearer and device id") << true << "/api/vendor/vendor-details/" << true;
        QTest::newRow("full address on the API origin") << true << "{api}/api/vendor/vendor-details/" << true;
        QTest::newRow("full address elsewhere") << true << "{other}/api/vendor/vendor-details/" << false;
    }
    void headersGoOnlyToTheApiOrigin() {
        QFETCH(bool, signedIn);
        QFETCH(QString, target);
        QFETCH(bool, expectHeaders);
        // "localhost" reaches the same service from another origin than "127.0.0.1".
        target.replace(QStringLiteral("{api}"), service.baseUrl());
        // localhost on the same port reaches the same service from a different origin, so the
        // full-address row shows whether headers are limited to the API origin.
        target.replace(QStringLiteral("{other}"), QStringLiteral("http://localhost:%1").arg(service.port()));
        // Without sign-in, the token is empty, and the row expects only the device id.
        const QString token = signedIn ? signIn()[QStringLiteral("access")].toString() : QString();
        try {
            // A failed request is ignored, because only the headers that reached the service are
            // checked.
            testsupport::await(session->client().get(target));
        } catch (const HttpError&) {
        }
        const QList<QJsonObject> lines = service.requests();
        QVERIFY(!lines.isEmpty());
        const QJsonObject first = lines.first();
        const QJsonObject headers = first[QStringLiteral("headers")].toObject();
        QCOMPARE(headers.contains(QStringLiteral("x-device-id")), expectHeaders);
        // A bearer header is expected only when signed in, and never for the other origin.
        QCOMPARE(headers.contains(QStringLiteral("authorization")), expectHeaders && signedIn);
        if (expectHeaders && signedIn)
            QCOMPARE(header(first, "authorization"), QStringLiteral("Bearer ") + token);
    }

    void unauthorizedAndOtherFailures_data() {
        QTest::addColumn<QString>("tokens");      // pair, accessOnly, none
        QTest::addColumn<QJsonArray>("controls"); // [name, body] pairs run before the request
        QTest::addColumn<int>("connectTimeoutMs");
        QTest::addColumn<int>("failStatus");
        QTest::addColumn<int>("failKind"); // -1: the request succeeds
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("attempts");        // requests to the path itself
        QTest::addColumn<QString>("storedAfter"); // renewed, kept, deleted
        QTest::addColumn<int>("signOutCalls");
        QTest::addColumn<int>("notRegisteredCalls");
        const auto c = [](const QString& name, const QJsonObject& body = {}) {
            return QJsonArray{name, body};
        };
        const int badResponse = int(HttpErrorKind::badResponse);
        // For example, in the first row expire-token makes the first request get 401. One refresh
        // follows, and the request is repeated. That gives 2 attempts, a renewed pair, the old
        // bearer on the first attempt and the new one on the repeat.
        QTest::newRow("401 then a good refresh repeats once")
            << "pair" << QJsonArray{c("expire-token")} << 5000 << 0 << -1 << 1 << 2 << "renewed" << 0 << 0;
        QTest::newRow("a repeat answered 401 starts no second refresh")
            << "pair" << QJsonArray{c("fail", rule({{"status", 401}, {"count", 2}, {"path", kVendorPath}}))}
            << 5000 << 401 << badResponse << 1 << 2 << "renewed" << 0 << 0;
        QTest::newRow("refresh answered 401 signs out")
            << "pair"
            << QJsonArray{c("expire-token"), c("fail", rule({{"status", 401}, {"path", kRefreshPath}}))}
            << 5000 << 401 << badResponse << 1 << 1 << "deleted" << 1 << 0;
        // The service's own JSON without a pair gives no session back: a refusal.
        QTest::newRow("refresh answer without refresh signs out")
            << "pair"
            << QJsonArray{c("expire-token"), c("fail", rule({{"status", 200},
                                                             {"path", kRefreshPath},
                                                             {"body", QJsonObject{{"access", "a-1"}}}}))}
            << 5000 << 401 << badResponse << 1 << 1 << "deleted" << 1 << 0;
        QTest::newRow("no refresh token: no refresh, signed out")
            << "accessOnly" << QJsonArray{} << 5000 << 401 << badResponse << 0 << 1 << "deleted" << 1 << 0;
        QTest::newRow("refresh answered 503 keeps the tokens")
            << "pair"
            << QJsonArray{c("expire-token"), c("fail", rule({{"status", 503}, {"path", kRefreshPath}}))}
            << 5000 << 401 << badResponse << 1 << 1 << "kept" << 0 << 0;
        QTest::newRow("refresh timing out keeps the tokens")
            << "pair"
            << QJsonArray{c("expire-token"), c("delay", rule({{"ms", 3000}, {"path", kRefreshPath}}))} << 300
            << 401 << badResponse << 1 << 1 << "kept" << 0 << 0;
        QTest::newRow("500 starts no refresh")
            << "pair" << QJsonArray{c("fail", rule({{"status", 500}, {"path", kVendorPath}}))} << 5000 << 500
            << badResponse << 0 << 1 << "kept" << 0 << 0;
        QTest::newRow("409 calls the not-registered hook and fails")
            << "pair" << QJsonArray{c("fail", rule({{"status", 409}, {"path", kVendorPath}}))} << 5000 << 409
            << badResponse << 0 << 1 << "kept" << 0 << 1;
        QTest::newRow("refresh answered 409 runs the not-registered hook and keeps the tokens")
            << "pair"
            << QJsonArray{c("expire-token"), c("fail", rule({{"status", 409}, {"path", kRefreshPath}}))}
            << 5000 << 401 << badResponse << 1 << 1 << "kept" << 0 << 1;
        QTest::newRow("a silent service fails after the connect time-out")
            << "pair" << QJsonArray{c("delay", rule({{"ms", 3000}, {"path", kVendorPath}}))} << 300 << 0
            << int(HttpErrorKind::timeout) << 0 << 1 << "kept" << 0 << 0;
    }
    void unauthorizedAndOtherFailures() {
        QFETCH(QString, tokens);
        QFETCH(QJsonArray, controls);
        QFETCH(int, connectTimeoutMs);
        QFETCH(int, failStatus);
        QFETCH(int, failKind);
        QFETCH(int, refreshes);
        QFETCH(int, attempts);
        QFETCH(QString, storedAfter);
        QFETCH(int, signOutCalls);
        QFETCH(int, notRegisteredCalls);
        // Each row may set its own time-out; the 300 ms rows let a 3000 ms delay run out.
        makeSession(std::chrono::milliseconds(connectTimeoutMs));
        if (tokens == QLatin1String("pair"))
            signIn();
        if (tokens == QLatin1String("accessOnly"))
            testsupport::await(
                SecureStorageService::instance().write(SecureStorageService::kAuthToken, "stale"));
        // The tokens are read before the controls run, so "kept" and "renewed" compare against the
        // pair as it was signed in.
        const auto before =
            std::pair{stored(SecureStorageService::kAuthToken), stored(SecureStorageService::kRefreshToken)};
        // Each control is a [name, body] pair and runs in table order; expire-token therefore
        // comes before a fail rule on the refresh path.
        for (const auto& call : controls)
            service.control(call.toArray()[0].toString(), call.toArray()[1].toObject());

        bool failed = false;
        try {
            const Response answer = testsupport::await(session->client().get(kVendorPath));
            QCOMPARE(answer.data["vendor_name"], "Demo Kabob House");
        } catch (const HttpError& error) {
            failed = true;
            QCOMPARE(error.status(), failStatus);
            QCOMPARE(int(error.kind()), failKind);
        }
        // A failKind of -1 means the row expects success, with the vendor name read from the
        // answer.
        QCOMPARE(failed, failKind != -1);
        QCOMPARE(requestsTo(kRefreshPath).size(), refreshes);
        const auto sent = requestsTo(kVendorPath);
        QCOMPARE(sent.size(), attempts);
        const auto after =
            std::pair{stored(SecureStorageService::kAuthToken), stored(SecureStorageService::kRefreshToken)};
        if (storedAfter == QLatin1String("renewed")) {
            // "Renewed" means both tokens are present and both differ from the signed-in pair.
            QVERIFY(after.first && after.second && after.first != before.first &&
                    after.second != before.second);
            QCOMPARE(header(sent.last(), "authorization"), QStringLiteral("Bearer ") + *after.first);
            QCOMPARE(header(sent.first(), "authorization"), QStringLiteral("Bearer ") + *before.first);
        } else if (storedAfter == QLatin1String("kept")) {
            QCOMPARE(after, before);
        } else {
            QCOMPARE(after.first, std::nullopt);
            QCOMPARE(after.second, std::nullopt);
        }
        QCOMPARE(signOuts, signOutCalls);
        QCOMPARE(notRegistered, notRegisteredCalls);
    }

    // The base URL as a deployment may write it: the path the service receives has one "/" at
    // each joint, and the headers still go with it.
    void baseUrlJoinsWithOneSlash_data() {
        QTest::addColumn<QString>("suffix"); // after the service's address
        QTest::addColumn<QString>("path");   // what the service received
        QTest::newRow("no trailing slash") << "" << kVendorPath;
        QTest::newRow("trailing slash") << "/" << kVendorPath;
        QTest::newRow("base path") << "/v1" << QStringLiteral("/v1") + kVendorPath;
        QTest::newRow("base path with a trailing slash") << "/v1/" << QStringLiteral("/v1") + kVendorPath;
    }
    void baseUrlJoinsWithOneSlash() {
        QFETCH(QString, suffix);
        QFETCH(QString, path);
        signIn();
        // This session is built without makeSession, so no hooks are set; none are needed, since
        // no renewal happens here.
        session = std::make_unique<RestSession>(kit::http::ClientOptions{service.baseUrl() + suffix, 5s},
                                                SecureStorageService::instance());
        session->installInterceptors();
        try {
            testsupport::await(session->client().get(kVendorPath));
        } catch (const HttpError& error) {
            // A 404 is allowed only for the base-path rows; with no suffix or just "/", the
            // request has to succeed.
            QCOMPARE(error.status(), 404); // the stand-in serves no base path
            QVERIFY(!suffix.isEmpty() && suffix != QLatin1String("/"));
        }
        const QList<QJsonObject> lines = service.requests();
        // Exactly one request must arrive, with its path joined as the row expects and the bearer
        // still attached.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][QStringLiteral("path")].toString(), path);
        QVERIFY(lines[0][QStringLiteral("headers")].toObject().contains(QStringLiteral("authorization")));
    }

    void concurrentUnauthorizedShareOneRefresh_data() {
        QTest::addColumn<bool>("refreshRefused");
        QTest::newRow("renewed") << false;
        QTest::newRow("refused") << true;
    }
    void concurrentUnauthorizedShareOneRefresh() {
        QFETCH(bool, refreshRefused);
        signIn();
        service.expireToken();
        if (refreshRefused)
            service.failNext({.path = kRefreshPath, .status = 401});
        std::vector<QCoro::Task<Response>> running;
        // All five requests are started before any is awaited, so each gets its 401 while one
        // refresh is already on its way.
        for (int i = 0; i < 5; ++i)
            running.push_back(session->client().get(kVendorPath));
        int succeeded = 0;
        for (auto& task : running) {
            try {
                testsupport::await(std::move(task));
                ++succeeded;
            } catch (const HttpError& error) {
                // When the refresh is refused, every request fails with its own 401, and the
                // sign-out hook runs once for all of them.
                QCOMPARE(error.status(), 401);
            }
        }
        QCOMPARE(requestsTo(kRefreshPath).size(), 1);
        QCOMPARE(succeeded, refreshRefused ? 0 : 5);
        QCOMPARE(signOuts, refreshRefused ? 1 : 0);
        if (!refreshRefused) {
            const QString renewed = QStringLiteral("Bearer ") + *stored(SecureStorageService::kAuthToken);
            int repeats = 0;
            // Each of the five requests must have been repeated with the renewed bearer.
            for (const auto& line : requestsTo(kVendorPath))
                repeats += header(line, "authorization") == renewed;
            QCOMPARE(repeats, 5);
        }
    }

    void multipartRepeatArrivesWhole() {
        signIn();
        service.expireToken();
        QTemporaryFile licence;
        QVERIFY(licence.open());
        QByteArray licenceBytes(70000, '\0');
        // The i*7%256 pattern fills the 70000 bytes with varied values, so a truncated or
        // reordered repeat would change the hash.
        for (int i = 0; i < licenceBytes.size(); ++i)
            licenceBytes[i] = char(i * 7 % 256);
        licence.write(licenceBytes);
        licence.flush();
        kit::http::MultipartForm form;
        form.addField(QStringLiteral("vendor_name"), QStringLiteral("کباب خانه"));
        form.addField(QStringLiteral("mfdd"), QStringLiteral("9"));
        // The literal holds a NUL byte, so its length of 7 is given explicitly rather than taken
        // from the C string.
        form.addFile(QStringLiteral("logo"), QStringLiteral("logo.jpg"), QByteArray("\xff\xd8logo\x00", 7),
                     "image/jpeg");
        // No content type is passed here, and the service records the part as
        // application/octet-stream.
        form.addFileFromPath(QStringLiteral("vendor_license"), licence.fileName(),
                             QStringLiteral("licence.pdf"));
        const Response answer =
            testsupport::await(session->client().send(Request::make("PATCH", kVendorPath, form)));
        QCOMPARE(answer.data["vendor_name"], "کباب خانه");
        QCOMPARE(answer.data["mfdd"], 9);

        const QJsonArray expected{
            QJsonObject{{"name", "vendor_name"}, {"value", "کباب خانه"}},
            QJsonObject{{"name", "mfdd"}, {"value", "9"}},
            QJsonObject{
                {"name", "logo"},
                {"filename", "logo.jpg"},
                {"content_type", "image/jpeg"},
                {"size", 7},
                {"sha256", QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xff\xd8logo\x00", 7),
                                                                        QCryptographicHash::Sha256)
                                                   .toHex())}},
            QJsonObject{
                {"name", "vendor_license"},
                {"filename", "licence.pdf"},
                {"content_type", "application/octet-stream"},
                {"size", 70000},
                {"sha256", QString::fromLatin1(
                               QCryptographicHash::hash(licenceBytes, QCryptographicHash::Sha256).toHex())}},
        };
        const auto sent = requestsTo(kVendorPath);
        // Two sends arrive, the first answered 401 and the repeat, and each must carry the
        // complete form with the same sizes and hashes.
        QCOMPARE(sent.size(), 2);
        for (const auto& line : sent)
            QCOMPARE(line[QStringLiteral("form")].toArray(), expected);
        QCOMPARE(requestsTo(kRefreshPath).size(), 1);
    }

    void deviceIdIsOnePerRun_data() {
        QTest::addColumn<QString>("storedBefore");
        QTest::addColumn<bool>("concurrent");
        QTest::newRow("new id, requests one after another") << "" << false;
        QTest::newRow("new id, concurrent first requests") << "" << true;
        QTest::newRow("stored id is reused") << "dev-stored-1" << true;
    }
    void deviceIdIsOnePerRun() {
        QFETCH(QString, storedBefore);
        QFETCH(bool, concurrent);
        auto& store = SecureStorageService::instance();
        if (!storedBefore.isEmpty())
            testsupport::await(store.write(SecureStorageService::kDeviceId, storedBefore));
        signIn();
        int writes = 0;
        // Counts only the store changes for the device id, so a single id written once gives
        // exactly 1.
        const auto counting =
            connect(&store, &SecureStorageService::changed, this, [&](const orvane::StoreChange& c) {
                writes += c.key == SecureStorageService::kDeviceId;
            });
        // In the concurrent rows, several first requests start before any id is stored, which
        // shows whether they share one id.
        if (concurrent) {
            std::vector<QCoro::Task<Response>> running;
            for (int i = 0; i < 4; ++i)
                running.push_back(session->client().get(kVendorPath));
            for (auto& task : running)
                testsupport::await(std::move(task));
        } else {
            for (int i = 0; i < 3; ++i)
                testsupport::await(session->client().get(kVendorPath));
        }
        // The id stays cached for the run even when the store is wiped.
        testsupport::await(store.deleteAll());
        // After the wipe, a new sign-in is needed so that the last request goes out signed in as
        // the earlier ones did.
        signIn();
        testsupport::await(session->client().get(kVendorPath));
        disconnect(counting);

        QSet<QString> ids;
        for (const auto& line : requestsTo(kVendorPath))
            ids.insert(header(line, "x-device-id"));
        QVERIFY2(ids.size() == 1, qPrintable(QStringList(ids.values()).join(QLatin1Char(' '))));
        const QString id = *ids.begin();
        if (storedBefore.isEmpty()) {
            QCOMPARE(writes, 1);
            // The id must be a version-4 UUID in lower-case hex, with the variant digit 8, 9, a or
            // b.
            QVERIFY2(
                QRegularExpression(
                    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch(),
                qPrintable(id));
        } else {
            // A stored id is reused as it is and never written again.
            QCOMPARE(writes, 0);
            QCOMPARE(id, storedBefore);
        }
    }

    // Only a definite refusal of the refresh ends the session, the service's own JSON without a
    // pair among them; any other answer (a portal's page, a busy or failing service) fails the
    // waiting request and keeps the tokens for the next try.
    void refreshAnswerEndsTheSessionOnlyWhenRefused_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // detail, html, empty, pairless
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("400 detail") << 400 << "detail" << true;
        QTest::newRow("401 detail") << 401 << "detail" << true;
        QTest::newRow("403 detail") << 403 << "detail" << true;
        QTest::newRow("403 html") << 403 << "html" << true;
        QTest::newRow("404 detail") << 404 << "detail" << false;
        QTest::newRow("409 detail") << 409 << "detail" << false;
        QTest::newRow("429 detail") << 429 << "detail" << false;
        QTest::newRow("429 empty") << 429 << "empty" << false;
        QTest::newRow("500 detail") << 500 << "detail" << false;
        QTest::newRow("502 html") << 502 << "html" << false;
        QTest::newRow("503 empty") << 503 << "empty" << false;
        QTest::newRow("200 html page") << 200 << "html" << false;
        QTest::newRow("200 empty") << 200 << "empty" << false;
        QTest::newRow("200 without a pair") << 200 << "pairless" << true;
        QTest::newRow("200 with a null token") << 200 << "nullpair" << true;
        QTest::newRow("200 with numbers for tokens") << 200 << "numbers" << true;
    }
    void refreshAnswerEndsTheSessionOnlyWhenRefused() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, signedOut);
        // The access token is expired first, so the request's 401 starts exactly one refresh,
        // which then gets the row's answer.
        const QJsonObject pair = signIn();
        service.expireToken();
        QJsonObject failure{{"status", status}, {"path", kRefreshPath}};
        // html and empty send a raw body, and pairless, nullpair and numbers send JSON without two
        // usable text tokens. "detail" adds nothing, so the service answers the status with its
        // own body.
        if (body == QLatin1String("html"))
            failure.insert("raw", "<html><body>Sign in to the network</body></html>");
        else if (body == QLatin1String("empty"))
            failure.insert("raw", "");
        else if (body == QLatin1String("pairless"))
            failure.insert("body", QJsonObject{{"detail", "ok"}});
        else if (body == QLatin1String("nullpair"))
            failure.insert("body", QJsonObject{{"access", QJsonValue::Null}, {"refresh", "r-1"}});
        else if (body == QLatin1String("numbers"))
            failure.insert("body", QJsonObject{{"access", 1}, {"refresh", 2}});
        service.control(QStringLiteral("fail"), failure);
        try {
            testsupport::await(session->client().get(kVendorPath));
            QFAIL("the request succeeded");
        } catch (const HttpError& error) {
            QCOMPARE(error.status(), 401); // the waiting request fails with its own answer
        }
        QCOMPARE(requestsTo(kRefreshPath).size(), 1);
        QCOMPARE(signOuts, signedOut ? 1 : 0);
        // Only a 409 on the refresh runs the not-registered hook, and it does not sign out.
        QCOMPARE(notRegistered, status == 409 ? 1 : 0);
        if (signedOut) {
            QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
            QCOMPARE(stored(SecureStorageService::kRefreshToken), std::nullopt);
            return;
        }
        QCOMPARE(stored(SecureStorageService::kAuthToken), pair["access"].toString());
        QCOMPARE(stored(SecureStorageService::kRefreshToken), pair["refresh"].toString());
        // The kept pair still renews once the service answers again.
        const Response answer = testsupport::await(session->client().get(kVendorPath));
        QCOMPARE(answer.status, 200);
        QCOMPARE(signOuts, 0);
    }

    // A refusal ends the session it was asked for: a sign-in that stores a new pair while the
    // refusal of the old refresh token is on its way stays signed in, and the old request fails.
    void aRefusalEndsOnlyTheSessionItWasAskedFor() {
        signIn();
        service.expireToken();
        // The refresh will be refused with 401, but only after a 3000 ms delay, which leaves time
        // for a new sign-in in between.
        service.control(QStringLiteral("fail"), QJsonObject{{"status", 401}, {"path", kRefreshPath}});
        service.control(QStringLiteral("delay"), QJsonObject{{"ms", 3000}, {"path", kRefreshPath}});
        int failedWith = 0;
        auto request = [&]() -> QCoro::Task<> {
            try {
                co_await session->client().get(kVendorPath);
            } catch (const HttpError& error) {
                failedWith = error.status();
            }
        };
        QCoro::Task<> pending = request();
        QTRY_COMPARE(requestsTo(kRefreshPath).size(), 1);
        // The new pair is stored while the refusal of the old refresh token is still on its way.
        const QJsonObject next = signIn();
        QTRY_VERIFY_WITH_TIMEOUT(failedWith != 0, 10000);
        QCOMPARE(failedWith, 401);
        QCOMPARE(signOuts, 0);
        QCOMPARE(stored(SecureStorageService::kAuthToken), next["access"].toString());
        QCOMPARE(stored(SecureStorageService::kRefreshToken), next["refresh"].toString());
        // The session that stayed works.
        QCOMPARE(testsupport::await(session->client().get(kVendorPath)).status, 200);
    }

    // A sign-out while the refresh is on its way ends the session for good: the renewed pair is
    // dropped, so that neither the channel nor the next start brings the old session back.
    void aSignOutDuringTheRefreshDropsTheNewPair_data() {
        QTest::addColumn<bool>("announced");
        QTest::newRow("signed out in the app") << true;
        // Only the check of the stored refresh token tells: nothing announced the change.
        QTest::newRow("tokens gone from the store") << false;
    }
    void aSignOutDuringTheRefreshDropsTheNewPair() {
        QFETCH(bool, announced);
        signIn();
        service.expireToken();
        service.control(QStringLiteral("delay"), QJsonObject{{"ms", 3000}, {"path", kRefreshPath}});
        bool done = false;
        QCoro::Task<> pending = getVendorDetails(done);
        QTRY_COMPARE(requestsTo(kRefreshPath).size(), 1);
        // In the announced row, the sign-out goes through the service. In the other row, the keys
        // are removed from the inner store directly, so no change is announced.
        if (announced) {
            SecureStorageService::instance().endAccount(); // as every sign-out begins
            testsupport::await(SecureStorageService::instance().deleteAll());
        } else
            testsupport::await(slowStore->inner().removeAll());
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
        QCOMPARE(stored(SecureStorageService::kRefreshToken), std::nullopt);
        QCOMPARE(requestsTo(kVendorPath).size(), 1); // not repeated
        QCOMPARE(signOuts, 0);
    }

    // A sign-out may land at any moment of a renewal. Whatever the moment, against the real
    // keyring: the renewal does not count as renewed, nothing of the old session goes out after
    // the sign-out, and the next start finds neither token.
    void aSignOutAtAnyMomentOfARenewalEndsTheSession_data() {
        QTest::addColumn<QString>("road"); // signOut (all keys), settings (the sign-in keys)
        QTest::addColumn<QString>("moment");
        QTest::addColumn<int>("stage"); // of the keychain job held, -1 for none
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("key");
        const int starting = int(Stage::starting);
        const int finished = int(Stage::finished);
        const QString refresh = SecureStorageService::kRefreshToken;
        const QString access = SecureStorageService::kAuthToken;
        for (const QString& road : {QStringLiteral("signOut"), QStringLiteral("settings")}) {
            const auto row = [&](const char* moment) -> QTestData& {
                return QTest::addRow("%s, %s", qPrintable(road), moment)
                       << road << QString::fromLatin1(moment);
            };
            row("before the refresh is sent") << starting << "read" << refresh;
            row("while its answer is awaited") << -1 << ""
                                               << "";
            row("as the first write starts") << starting << "write" << refresh;
            row("during the first write") << finished << "write" << refresh;
            row("between the two writes") << starting << "write" << access;
            row("after them") << finished << "write" << access;
        }
    }
    void aSignOutAtAnyMomentOfARenewalEndsTheSession() {
        QFETCH(QString, road);
        QFETCH(QString, moment);
        QFETCH(int, stage);
        QFETCH(QString, operation);
        QFETCH(QString, key);
        // The row runs without a session bus only if ORVANE_REQUIRE_KEYRING is set; then an
        // unreachable keyring fails the row instead of skipping it.
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
            !qEnvironmentVariableIsSet("ORVANE_REQUIRE_KEYRING"))
            QSKIP("no session bus: the keyring cannot be reached");
        auto& secure = SecureStorageService::instance();
        clearKeyring();
        // The sign-in is written through one keychain store, and a second store then reads it as a
        // new start would.
        secure.setStore(std::make_unique<kit::KeychainSecureStore>(kKeyringService));
        signIn();
        // A new start over that keyring: every read asks the keychain, and its jobs can be held.
        auto hold = std::make_shared<JobHold>();
        auto keychain = std::make_unique<kit::KeychainSecureStore>(kKeyringService);
        // The hook captures the shared JobHold, so the hold stays alive as long as either the test
        // or the store needs it.
        keychain->setJobHook([hold](Stage at, QString op, QString name) {
            return holdIfMatching(hold, at, std::move(op), std::move(name));
        });
        secure.setStore(std::move(keychain));
        makeSession(10s);
        service.expireToken();
        // With stage -1, no keychain job is held; the refresh itself is delayed 3000 ms on the
        // service instead.
        if (stage < 0)
            service.control(QStringLiteral("delay"), QJsonObject{{"ms", 3000}, {"path", kRefreshPath}});
        else
            *hold = JobHold{Stage(stage), operation, key, true};

        testsupport::FakeRepoAuth repo;
        orvane::SocketService socket;
        orvane::AuthCubit auth(repo, &socket);
        bool done = false;
        // Starts at -1 and becomes 0 on success or the failure's status otherwise; the test
        // requires it to end non-zero.
        int failedWith = -1; // 0: the request succeeded
        auto request = [&]() -> QCoro::Task<> {
            try {
                co_await session->client().get(kVendorPath);
                failedWith = 0;
            } catch (const HttpError& error) {
                failedWith = error.status();
            }
            done = true;
        };
        QCoro::Task<> pending = request();
        if (stage < 0)
            QTRY_COMPARE(requestsTo(kRefreshPath).size(), 1);
        else
            QTRY_VERIFY_WITH_TIMEOUT(hold->reached, 10000);
        QVERIFY(!done);

        // Requests counted here come before the sign-out; the total must not grow afterwards.
        const qsizetype sentBefore = service.requests().size();
        QCoro::Task<> signingOut = road == QLatin1String("signOut")
                                       ? auth.signOut()
                                       : auth.signOutAndClearAll([]() -> orvane::SignedInHolders {
                                             throw std::runtime_error("no holders here");
                                         });
        // The gate opens after the sign-out has begun, so the held job resumes with the sign-out
        // already under way.
        hold->gate.open();
        testsupport::await(std::move(signingOut), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(done, 15000);

        QVERIFY2(failedWith != 0, "the renewal counted as renewed");
        QCOMPARE(requestsTo(kVendorPath).size(), 1); // not repeated
        // Signed out before it was sent, the refresh never goes.
        QCOMPARE(requestsTo(kRefreshPath).size(),
                 moment == QLatin1String("before the refresh is sent") ? 0 : 1);
        QCOMPARE(service.requests().size(), sentBefore);
        QCOMPARE(auth.state().isAuthenticated, false);
        // In this run and at the next start, no token of the ended session can be read.
        QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
        QCOMPARE(stored(SecureStorageService::kRefreshToken), std::nullopt);
        // A fresh keychain store with the same service name reads what the next start of the app
        // would find.
        kit::KeychainSecureStore nextStart(kKeyringService);
        QCOMPARE(testsupport::await(nextStart.read(SecureStorageService::kAuthToken)), std::nullopt);
        QCOMPARE(testsupport::await(nextStart.read(SecureStorageService::kRefreshToken)), std::nullopt);
        clearKeyring();
    }

    // A sign-out begins at the click: a 401 answered while its deletes are still with the keyring
    // renews nothing and signs out no second time.
    void aRequestAnsweredAfterTheSignOutBeganRenewsNothing() {
        auto flaky = std::make_unique<testsupport::FlakySecureStore>();
        testsupport::FlakySecureStore* store = flaky.get();
        SecureStorageService::instance().setStore(std::move(flaky));
        signIn();
        service.expireToken();
        // The 300 ms delay keeps the vendor request in flight while the sign-out begins; its 401
        // comes during the sign-out.
        service.control(QStringLiteral("delay"), QJsonObject{{"ms", 300}, {"path", kVendorPath}});
        testsupport::Gate keyring;
        // Removals wait on this gate, so the sign-out's deletes stay with the keyring until the
        // gate opens.
        store->removals = &keyring;
        testsupport::FakeRepoAuth repo;
        orvane::SocketService socket;
        orvane::AuthCubit auth(repo, &socket);
        bool done = false;
        QCoro::Task<> pending = getVendorDetails(done);
        QTRY_COMPARE(requestsTo(kVendorPath).size(), 1);
        QCoro::Task<> signingOut = auth.signOut();
        // The sign-out has reached the held removal by the time signOut() returns, without the
        // test awaiting it.
        QVERIFY(keyring.isWaited());
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(requestsTo(kRefreshPath).size(), 0);
        QCOMPARE(requestsTo(kVendorPath).size(), 1);
        QCOMPARE(signOuts, 0);
        // Opening the gate lets the deletes finish, so the sign-out task can complete and be
        // awaited.
        keyring.open();
        testsupport::await(std::move(signingOut));
    }

    // A 409 whose answer was still being read when the sign-out began belongs to the ended
    // account: the request fails, and no not-registered page opens for it.
    void aConflictOfAnEndedAccountOpensNoPage() {
        signIn();
        service.control(QStringLiteral("fail"), QJsonObject{{"status", 409}, {"path", kVendorPath}});
        // The stall withholds the last byte of the body, so the 409's headers arrive but the
        // answer is still being read.
        service.control(QStringLiteral("stall"), QJsonObject{{"path", kVendorPath}, {"tail_bytes", 1}});
        bool done = false;
        QCoro::Task<> pending = getVendorDetails(done);
        QTRY_COMPARE(requestsTo(kVendorPath).size(), 1);
        QTest::qWait(200); // the status line and headers are in
        QVERIFY(!done);
        SecureStorageService::instance().endAccount(); // as every sign-out begins
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        // processEvents lets any queued hook call run before the counters are checked.
        QCoreApplication::processEvents();
        QCOMPARE(notRegistered, 0);
        QCOMPARE(signOuts, 0);
    }

    // The next account's first 401 renews for that account, though the ended account's renewal
    // still stores its pair: it neither joins that renewal nor is overwritten by it.
    void theNextAccountsFirst401RenewsForIt() {
        auto flaky = std::make_unique<testsupport::FlakySecureStore>();
        testsupport::FlakySecureStore* store = flaky.get();
        SecureStorageService::instance().setStore(std::move(flaky));
        auto& secure = SecureStorageService::instance();
        signIn();
        service.expireToken();
        testsupport::Gate keyring;
        store->writes = &keyring;
        // Only writes of the refresh token wait on the gate, which holds the old account's renewal
        // partway through.
        store->heldWrites = {SecureStorageService::kRefreshToken};
        bool oldDone = false;
        auto oldRequest = [&]() -> QCoro::Task<> {
            try {
                co_await session->client().get(kVendorPath);
            } catch (const HttpError&) {
            }
            oldDone = true;
        };
        QCoro::Task<> old = oldRequest();
        QTRY_VERIFY(keyring.isWaited()); // the old renewal stores its new refresh token
        // The list is cleared before the next account signs in, so its writes pass while the old
        // renewal is still held.
        store->heldWrites.clear();
        secure.endAccount(); // a sign-out
        testsupport::await(secure.deleteAll());
        const QJsonObject next = signIn();
        service.expireToken();
        bool newDone = false;
        int newStatus = -1;
        auto newRequest = [&]() -> QCoro::Task<> {
            try {
                newStatus = (co_await session->client().get(kVendorPath)).status;
            } catch (const HttpError& error) {
                newStatus = error.status();
            }
            newDone = true;
        };
        QCoro::Task<> fresh = newRequest();
        // The gate stays shut during this wait, so newDone can only turn true if the new account's
        // renewal did not wait on the old one.
        const bool alone = QTest::qWaitFor([&] { return newDone; }, 5000);
        keyring.open();
        QTRY_VERIFY_WITH_TIMEOUT(oldDone && newDone, 10000);
        QVERIFY2(alone, "the next account's renewal waited for the ended account's");
        QCOMPARE(newStatus, 200);
        // Two refreshes are counted, one for each account.
        QCOMPARE(requestsTo(kRefreshPath).size(), 2);
        // Both stored tokens differ from the new sign-in's pair, so the second renewal is the one
        // that was kept.
        QVERIFY(stored(SecureStorageService::kRefreshToken) != next["refresh"].toString()); // renewed
        QVERIFY(stored(SecureStorageService::kAuthToken) != next["access"].toString());
        // What the ended renewal received was dropped: the stored pair renews the next account.
        QCOMPARE(testsupport::await(session->client().get(kVendorPath)).status, 200);
    }

    // The session may go while its renewal stores the pair: nothing of it is touched then.
    void aSessionGoneDuringItsRenewalIsNotTouched() {
        auto flaky = std::make_unique<testsupport::FlakySecureStore>();
        testsupport::FlakySecureStore* store = flaky.get();
        SecureStorageService::instance().setStore(std::move(flaky));
        signIn();
        service.expireToken();
        testsupport::Gate keyring;
        store->writes = &keyring;
        store->heldWrites = {SecureStorageService::kRefreshToken};
        // The renewal is started directly, with no request; its write of the refresh token is held
        // at the gate.
        auto renewal = session->refreshToken();
        QTRY_VERIFY(keyring.isWaited());
        // The session is destroyed while its renewal is held; the outcome must then be unavailable
        // and nothing of the session touched.
        session.reset();
        keyring.open();
        QCOMPARE(int(testsupport::await(std::move(renewal))), int(orvane::RefreshOutcome::unavailable));
        // A new session replaces the one destroyed, so the session is valid again for the next
        // test.
        makeSession(5s);
    }

    // A sign-out gives up the requests of the ended session still running, at once; the ones
    // sent after it go on. The clean-up of a signed-out start ends no account: a request begun
    // before it ends (a sign-in's) goes on.
    void aSignOutGivesUpTheRequestsStillRunning_data() {
        QTest::addColumn<bool>("accountEnds");
        QTest::newRow("a sign-out") << true;
        QTest::newRow("the clean-up of a signed-out start") << false;
    }
    void aSignOutGivesUpTheRequestsStillRunning() {
        QFETCH(bool, accountEnds);
        auto& store = SecureStorageService::instance();
        signIn();
        service.control(QStringLiteral("delay"),
                        QJsonObject{{"ms", accountEnds ? 20000 : 1500}, {"path", kVendorPath}});
        // The 60 s connect time-out keeps the time-out from ending the request before the delay
        // does.
        makeSession(60s);
        auto running = session->client().get(kVendorPath);
        QTRY_COMPARE(requestsTo(kVendorPath).size(), 1);
        if (accountEnds)
            store.endAccount(); // what every sign-out does first
        testsupport::await(store.deleteAll());
        try {
            const Response answer = testsupport::await(std::move(running), 10000);
            QVERIFY2(!accountEnds, "the request of the ended session went on");
            QCOMPARE(answer.status, 200);
        } catch (const HttpError& error) {
            QVERIFY2(accountEnds, error.what());
            QCOMPARE(int(error.kind()), int(HttpErrorKind::cancelled));
        }
        signIn();
        QCOMPARE(testsupport::await(session->client().get(kVendorPath), 10000).status, 200);
    }

    // A channel refused for its token renews through the one renewal that requests answered 401
    // share: one refresh for both, and a refusal ends the session once.
    void aRefusedChannelSharesTheRenewal_data() {
        QTest::addColumn<QString>("refresh"); // renewed, refused, already (the token was renewed before)
        QTest::newRow("renewed") << "renewed";
        QTest::newRow("refused") << "refused";
        QTest::newRow("already renewed") << "already";
    }
    void aRefusedChannelSharesTheRenewal() {
        QFETCH(QString, refresh);
        const QString refused = signIn()[QStringLiteral("access")].toString();
        if (refresh == QLatin1String("already")) {
            // A second sign-in stores another token, so the token the channel reports as refused
            // is no longer the stored one.
            signIn(); // a renewal stored another token before the channel's answer came
        } else {
            service.expireToken();
            // Long enough that the channel's renewal surely comes while the request's runs.
            service.control(QStringLiteral("delay"), QJsonObject{{"ms", 1500}, {"path", kRefreshPath}});
            if (refresh == QLatin1String("refused"))
                service.failNext({.path = kRefreshPath, .status = 401});
        }
        // The request's 401 starts the renewal; the channel's comes while it runs.
        auto request = session->client().get(kVendorPath);
        if (refresh != QLatin1String("already"))
            QTRY_COMPARE(requestsTo(kRefreshPath).size(), 1);
        // The channel reports the access token it was refused with; renewal must be shared with
        // the request's, or skipped when that token is already replaced.
        auto channel = session->renewRefusedToken(refused);
        const orvane::RefreshOutcome outcome = testsupport::await(std::move(channel));
        try {
            testsupport::await(std::move(request));
        } catch (const HttpError&) {
        }
        // No refresh goes out in the "already" row, and exactly one goes out in the others.
        QCOMPARE(requestsTo(kRefreshPath).size(), refresh == QLatin1String("already") ? 0 : 1);
        QCOMPARE(int(outcome), int(refresh == QLatin1String("refused") ? orvane::RefreshOutcome::refused
                                                                       : orvane::RefreshOutcome::renewed));
        QCOMPARE(signOuts, refresh == QLatin1String("refused") ? 1 : 0);
        if (refresh == QLatin1String("refused"))
            QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
        else
            QVERIFY(stored(SecureStorageService::kAuthToken) != refused);
    }

    // The service spends a refresh token when it renews: the new one is written first, so that a
    // stop between the two writes leaves a refresh token that still renews.
    void renewalWritesTheRefreshTokenFirst() {
        signIn();
        service.expireToken();
        QStringList keys;
        const auto recording = connect(&SecureStorageService::instance(), &SecureStorageService::changed,
                                       this, [&](const orvane::StoreChange& c) {
                                           // The device id may be written by this first request,
                                           // so it is left out; only the token writes and their
                                           // order are recorded.
                                           if (c.key != SecureStorageService::kDeviceId)
                                               keys << c.key;
                                       });
        testsupport::await(session->client().get(kVendorPath));
        disconnect(recording);
        QCOMPARE(keys, (QStringList{SecureStorageService::kRefreshToken, SecureStorageService::kAuthToken}));
    }

    // The time-out is on silence: a body that stops after the headers fails, one that keeps
    // moving, however slowly, arrives whole.
    void stalledAnswers_data() {
        QTest::addColumn<int>("tailBytes");
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<bool>("completes");
        // With 1,000,000 bytes withheld, nothing after the headers arrives, so the 1500 ms limit
        // on silence ends the request.
        QTest::newRow("headers, then silence") << 1'000'000 << 0 << false;
        QTest::newRow("all but the last bytes, then silence") << 5 << 0 << false;
        // Each pause between the trickled bytes stays under the limit, while the whole answer
        // takes longer than 1500 ms and must still arrive.
        QTest::newRow("the last bytes trickle, slower in all than the limit") << 8 << 250 << true;
    }
    void stalledAnswers() {
        QFETCH(int, tailBytes);
        QFETCH(int, trickleMs);
        QFETCH(bool, completes);
        // The session's 1500 ms time-out is the silence limit that these rows are measured
        // against.
        makeSession(1500ms);
        signIn();
        service.control(
            QStringLiteral("stall"),
            QJsonObject{{"path", kVendorPath}, {"tail_bytes", tailBytes}, {"trickle_ms", trickleMs}});
        QElapsedTimer clock;
        clock.start();
        try {
            const Response answer = testsupport::await(session->client().get(kVendorPath), 10000);
            QVERIFY(completes);
            QCOMPARE(answer.data["vendor_name"], "Demo Kabob House");
            // Longer in all than the limit (the stand-in's coarse timer may tick a little early).
            QVERIFY2(clock.elapsed() > 1500, qPrintable(QString::number(clock.elapsed())));
        } catch (const HttpError& error) {
            QVERIFY2(!completes, error.what());
            QCOMPARE(int(error.kind()), int(HttpErrorKind::timeout));
            // A stalled answer fails with status 0, as a time-out rather than as an HTTP status.
            QCOMPARE(error.status(), 0);
        }
    }

    // A cookie the service sets never goes out again, neither on the next request nor after a
    // new sign-in, and the geocoding client keeps none either.
    void noCookieIsKept() {
        signIn();
        // The service sets a cookie on its answers; none of the four requests may send it back.
        service.control(QStringLiteral("set-cookie"), QJsonObject{{"cookie", "sid=vendor-one; Path=/"}});
        testsupport::await(session->client().get(kVendorPath));
        signIn();
        testsupport::await(session->client().get(kVendorPath));
        // The geocoding client is a separate PlainClient and is checked the same way, with two
        // requests of its own.
        kit::http::PlainClient plain;
        const QUrl plainUrl(service.baseUrl() + kVendorPath);
        testsupport::await(plain.get(plainUrl));
        testsupport::await(plain.get(plainUrl));
        const auto sent = requestsTo(kVendorPath);
        // Four requests are expected: two through the session and two through the plain client.
        QCOMPARE(sent.size(), 4);
        for (const auto& line : sent)
            QVERIFY2(!line["headers"].toObject().contains("cookie"), qPrintable(header(line, "cookie")));
    }

    void noSecretInErrorsOrLogs_data() {
        QTest::addColumn<QJsonArray>("controls");
        const auto c = [](const QString& name, const QJsonObject& body = {}) {
            return QJsonArray{name, body};
        };
        QTest::newRow("refused refresh")
            << QJsonArray{c("expire-token"), c("fail", rule({{"status", 401}, {"path", kRefreshPath}}))};
        QTest::newRow("refresh 503") << QJsonArray{
            c("expire-token"), c("fail", rule({{"status", 503}, {"path", kRefreshPath}}))};
        QTest::newRow("refresh without tokens") << QJsonArray{
            c("expire-token"),
            c("fail",
              rule({{"status", 200}, {"path", kRefreshPath}, {"body", QJsonObject{{"refresh", 5}}}}))};
        QTest::newRow("500") << QJsonArray{c("fail", rule({{"status", 500}}))};
    }
    void noSecretInErrorsOrLogs() {
        QFETCH(QJsonArray, controls);
        const QJsonObject pair = signIn();
        for (const auto& call : controls)
            service.control(call.toArray()[0].toString(), call.toArray()[1].toObject());
        const QString secretBody = QStringLiteral("body-secret-4711");
        gMessages.clear();
        // The handler collects every message printed during the failing request, and they are
        // checked along with the error text.
        const auto previous = qInstallMessageHandler(recordMessage);
        QString errorText;
        try {
            nlohmann::json body = {{"note", secretBody.toStdString()}};
            testsupport::await(session->client().send(
                Request::make("PATCH", kVendorPath + QStringLiteral("?q=") + secretBody, body)));
        } catch (const HttpError& error) {
            errorText = QString::fromUtf8(error.what());
        }
        qInstallMessageHandler(previous);
        QVERIFY(!errorText.isEmpty());
        const QStringList texts = QStringList(gMessages) << errorText;
        for (const QString& text : texts) {
            for (const QString& secret : {pair[QStringLiteral("access")].toString(),
                                          pair[QStringLiteral("refresh")].toString(), secretBody})
                QVERIFY2(!text.contains(secret), qPrintable(text));
        }
    }

    // A keyring that cannot be reached fails the request, and the log says so by its kind,
    // without any value.
    void anUnreachableKeyringIsSaidInTheLog() {
        signIn();
        auto failing = std::make_unique<kit::MemorySecureStore>();
        // The failing store is installed after sign-in, so the very next read of a token fails.
        failing->setFailing(true);
        SecureStorageService::instance().setStore(std::move(failing));
        gMessages.clear();
        const auto previous = qInstallMessageHandler(recordMessage);
        bool failed = false;
        try {
            testsupport::await(session->client().get(kVendorPath));
        } catch (const kit::SecureStoreError&) {
            failed = true;
        }
        qInstallMessageHandler(previous);
        QVERIFY(failed);
        // The request fails before anything is sent, since no token could be read.
        QVERIFY(requestsTo(kVendorPath).isEmpty());
        // Exactly one log line names the unreachable keyring, and it carries no token value.
        QVERIFY2(gMessages.filter("the keyring cannot be reached").size() == 1,
                 qPrintable(gMessages.join('\n')));
    }

    void sharedClientUsesApiBaseUrl() {
        kit::DotEnv::loadFromText(QStringLiteral("API_BASE_URL=") + service.baseUrl());
        auto& first = orvane::DioConfig::getInstance();
        auto& again = orvane::DioConfig::getInstance();
        // getInstance returns one shared client, so both calls yield the same address.
        QCOMPARE(&first, &again);
        QCOMPARE(first.interceptorCount(), 1);
        QCOMPARE(first.options().baseUrl, service.baseUrl());
        QCOMPARE(first.options().connectTimeout, 30000ms);
        orvane::DioConfig::setSignOutHook([this]() -> QCoro::Task<> {
            ++signOuts;
            co_return;
        });
        signIn();
        service.expireToken();
        const Response answer = testsupport::await(first.get(kVendorPath));
        QCOMPARE(answer.status, 200);
        QCOMPARE(requestsTo(kRefreshPath).size(), 1);
        // The device id the shared client sends matches the one that _getOrCreateDeviceId returns.
        QCOMPARE(testsupport::await(orvane::DioConfig::_getOrCreateDeviceId()),
                 header(requestsTo(kVendorPath).first(), "x-device-id"));
    }
};

QTEST_GUILESS_MAIN(TestRestSession)
#include "test_rest_session.moc"
