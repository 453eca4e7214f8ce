#include "support/await.h"
#include "support/gate.h"

#include <infrastructure/services/secure_storage_service.h>
#include <kit/core/storage/secure_store.h>

#include <QCoro/QCoroTask>
#include <QtTest>

using orvane::SecureStorageService;
using orvane::StoreChange;

namespace {
std::optional<QString> readKey(const QString& key) {
    return testsupport::await(SecureStorageService::instance().read(key));
}
} // namespace

// Runs against the session's real keyring (Secret Service). scripts/test provides an unlocked one;
// elsewhere the suite skips unless ORVANE_REQUIRE_KEYRING asks for it.
class TestSecureStorage : public QObject {
    Q_OBJECT
    QList<StoreChange> events;
    QMetaObject::Connection conn;

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
            !qEnvironmentVariableIsSet("ORVANE_REQUIRE_KEYRING"))
            QSKIP("no session bus: the keyring cannot be reached");
        conn = connect(&SecureStorageService::instance(), &SecureStorageService::changed, this,
                       [this](const StoreChange& c) { events.append(c); });
        testsupport::await(SecureStorageService::instance().deleteAll());
    }
    void init() { events.clear(); }

    void neverWrittenKeyReadsAsNone() { QCOMPARE(readKey("auth_token"), std::nullopt); }

    void writeThenDeleteAnnouncesBothInOrder() {
        auto& store = SecureStorageService::instance();
        testsupport::await(store.write("auth_token", "abc"));
        QCOMPARE(readKey("auth_token"), std::optional<QString>("abc"));
        testsupport::await(store.remove("auth_token"));
        QCOMPARE(readKey("auth_token"), std::nullopt);
        QCOMPARE(events, (QList<StoreChange>{{"auth_token", "abc"}, {"auth_token", std::nullopt}}));
    }

    void unicodeValuesRoundTrip() {
        testsupport::await(SecureStorageService::instance().write("auth_id", "۱۲۳ تست"));
        QCOMPARE(readKey("auth_id"), std::optional<QString>("۱۲۳ تست"));
    }

    void deleteAllRemovesEveryKeyAndAnnouncesOnce() {
        auto& store = SecureStorageService::instance();
        testsupport::await(store.write("device_id", "d-1"));
        testsupport::await(store.write("refresh_token", "r-1"));
        events.clear();
        testsupport::await(store.deleteAll());
        QCOMPARE(events, (QList<StoreChange>{{"__all__", std::nullopt}}));
        QCOMPARE(readKey("device_id"), std::nullopt);
        QCOMPARE(readKey("refresh_token"), std::nullopt);
        QCOMPARE(readKey("auth_id"), std::nullopt);
    }

    // Another writer of the same keychain saved its index in between: this store's index no longer
    // names "auth_token", and the sign-out still removes it.
    void deleteAllRemovesAKeyMissingFromTheIndex() {
        auto& store = SecureStorageService::instance();
        testsupport::await(store.write("auth_id", "7"));
        kit::KeychainSecureStore other(qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE"));
        testsupport::await(other.write("auth_token", "t-1"));
        testsupport::await(store.write("last_fcm_token", "f-1")); // its index overwrites the other's
        QCOMPARE(readKey("auth_token"), std::optional<QString>("t-1"));
        testsupport::await(store.deleteAll());
        for (const char* key : {"auth_token", "auth_id", "last_fcm_token"})
            QCOMPARE(readKey(key), std::nullopt);
    }

    // A key written while its delete is under way lands after the delete (the keychain runs its
    // jobs in order) and stays in the index, so that a delete of everything still finds it.
    void aKeyWrittenWhileItsDeleteIsPendingStaysIndexed() {
        using Stage = kit::KeychainSecureStore::JobStage;
        const QString service = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
        testsupport::await(SecureStorageService::instance().deleteAll());
        kit::KeychainSecureStore store(service);
        testsupport::await(store.write("auth_token", "t-old"));
        auto gate = std::make_shared<testsupport::Gate>();
        auto held = std::make_shared<bool>(false);
        store.setJobHook([gate, held](Stage stage, QString operation, QString) -> QCoro::Task<> {
            if (stage == Stage::finished && operation == QLatin1String("delete") && !*held) {
                *held = true;
                co_await gate->wait();
            }
        });
        QCoro::Task<> removing = store.remove("auth_token");
        QTRY_VERIFY(*held);
        testsupport::await(store.write("auth_token", "t-new"));
        gate->open();
        testsupport::await(std::move(removing));
        kit::KeychainSecureStore nextStart(service);
        QCOMPARE(testsupport::await(nextStart.read("auth_token")), std::optional<QString>("t-new"));
        QVERIFY(!testsupport::await(nextStart.isEmpty()));
        testsupport::await(nextStart.removeAll());
        QCOMPARE(testsupport::await(kit::KeychainSecureStore(service).read("auth_token")), std::nullopt);
    }

    // A value goes to the keychain only once an index naming its key has landed: a write that
    // comes while another's index write runs waits for that one (and one more naming its own key),
    // and shares its failure; no value of either lands then.
    void aValueWaitsForTheIndexThatNamesIt_data() {
        QTest::addColumn<bool>("indexFails");
        QTest::newRow("the index lands") << false;
        QTest::newRow("the index write fails") << true;
    }
    void aValueWaitsForTheIndexThatNamesIt() {
        QFETCH(bool, indexFails);
        using Stage = kit::KeychainSecureStore::JobStage;
        const QString service = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
        testsupport::await(SecureStorageService::instance().deleteAll());
        kit::KeychainSecureStore store(service);
        QVERIFY(testsupport::await(store.isEmpty())); // the index is loaded
        auto gate = std::make_shared<testsupport::Gate>();
        auto jobs = std::make_shared<QStringList>();
        auto held = std::make_shared<bool>(false);
        store.setJobHook(
            [gate, jobs, held, indexFails](Stage stage, QString operation, QString key) -> QCoro::Task<> {
                if (stage != Stage::starting)
                    co_return;
                *jobs << operation + " " + key;
                if (key == QLatin1String("__orvane_keys__") && !*held) {
                    *held = true;
                    co_await gate->wait();
                    if (indexFails)
                        throw kit::SecureStoreError("the keyring refused the index");
                }
            });
        bool firstFailed = false;
        bool secondFailed = false;
        auto write = [&store](QString key, bool& failed) -> QCoro::Task<> {
            try {
                co_await store.write(key, QStringLiteral("v"));
            } catch (const kit::SecureStoreError&) {
                failed = true;
            }
        };
        QCoro::Task<> first = write(QStringLiteral("auth_token"), firstFailed);
        QTRY_VERIFY(*held);
        QCoro::Task<> second = write(QStringLiteral("refresh_token"), secondFailed);
        QTest::qWait(50);
        QVERIFY2(!jobs->contains("write refresh_token"), qPrintable(jobs->join(", ")));
        gate->open();
        testsupport::await(std::move(first));
        testsupport::await(std::move(second));
        QCOMPARE(firstFailed, indexFails);
        QCOMPARE(secondFailed, indexFails);
        kit::KeychainSecureStore nextStart(service);
        for (const char* key : {"auth_token", "refresh_token"})
            QCOMPARE(testsupport::await(nextStart.read(key)).has_value(), !indexFails);
        testsupport::await(nextStart.removeAll());
        QVERIFY(testsupport::await(kit::KeychainSecureStore(service).isEmpty()));
    }

    // Emptiness is read from the keychain's index, as a new run finds it: a key written makes the
    // store hold something, its delete empties it again.
    void emptinessFollowsTheIndex() {
        const QString service = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
        testsupport::await(SecureStorageService::instance().deleteAll());
        QVERIFY(testsupport::await(kit::KeychainSecureStore(service).isEmpty()));
        kit::KeychainSecureStore store(service);
        testsupport::await(store.write("refresh_token", "r-1"));
        QVERIFY(!testsupport::await(store.isEmpty()));
        QVERIFY(!testsupport::await(kit::KeychainSecureStore(service).isEmpty()));
        testsupport::await(store.remove("refresh_token"));
        QVERIFY(testsupport::await(kit::KeychainSecureStore(service).isEmpty()));
    }

    // What the store wrote is in the keychain; once known, it is answered from memory for the
    // rest of the run, without asking the keychain daemon again.
    void writtenValuesAreInTheKeychainAndKeptForTheRun() {
        auto& store = SecureStorageService::instance();
        testsupport::await(store.write("auth_id", "7"));
        const QString service = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
        kit::KeychainSecureStore other(service);
        QCOMPARE(testsupport::await(other.read("auth_id")), std::optional<QString>("7"));
        testsupport::await(other.remove("auth_id"));
        QCOMPARE(readKey("auth_id"), std::optional<QString>("7"));
        QCOMPARE(testsupport::await(kit::KeychainSecureStore(service).read("auth_id")), std::nullopt);
        testsupport::await(store.remove("auth_id"));
        QCOMPARE(readKey("auth_id"), std::nullopt);
    }

    void concurrentWritesAllLand() {
        auto& store = SecureStorageService::instance();
        auto a = store.write("auth_token", "t1");
        auto b = store.write("refresh_token", "t2");
        auto c = store.write("auth_id", "7");
        testsupport::await(std::move(a));
        testsupport::await(std::move(b));
        testsupport::await(std::move(c));
        QCOMPARE(events.size(), 3);
        testsupport::await(store.deleteAll());
        for (const char* key : {"auth_token", "refresh_token", "auth_id"})
            QCOMPARE(readKey(key), std::nullopt);
    }

    // A failed read or write announces nothing. A failed delete still ends the key: it is
    // announced, and the key reads as none from then on.
    void failingStoreAnnouncesNothing() {
        auto failing = std::make_unique<kit::MemorySecureStore>();
        failing->setFailing(true);
        auto& store = SecureStorageService::instance();
        store.setStore(std::move(failing));
        QVERIFY_THROWS_EXCEPTION(kit::SecureStoreError, testsupport::await(store.write("auth_token", "x")));
        QVERIFY_THROWS_EXCEPTION(kit::SecureStoreError, testsupport::await(store.read("auth_token")));
        QVERIFY(events.isEmpty());
        testsupport::await(store.remove("auth_token"));
        testsupport::await(store.deleteAll());
        QCOMPARE(events, (QList<StoreChange>{{"auth_token", std::nullopt}, {"__all__", std::nullopt}}));
        QCOMPARE(readKey("auth_token"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSecureStorage)
#include "test_secure_storage.moc"
