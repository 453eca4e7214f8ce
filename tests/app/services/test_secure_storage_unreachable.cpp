/*
 * Checks that with the keyring out of reach every store call fails loudly instead of falling back
 * to files. The test case points HOME and the XDG config and data directories into a temporary
 * directory. A write and a read must each throw a SecureStoreError and announce nothing, while a
 * delete of everything still announces once and leaves keys reading as none. Qt Test runs the
 * slots in declaration order, so the last slot scans that directory after the failed write has
 * tried to store its value.
 */
#include "support/await.h"

#include <infrastructure/services/secure_storage_service.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using orvane::SecureStorageService;

class TestSecureStorageUnreachable : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        // Anything a plain-text fallback would write lands under these.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    }

    void everyCallFailsClearly() {
        auto& store = SecureStorageService::instance();
        int events = 0;
        connect(&store, &SecureStorageService::changed, this, [&events] { ++events; });
        try {
            testsupport::await(store.write("auth_token", "secret-value"));
            QFAIL("a write without a keyring must fail");
        } catch (const kit::SecureStoreError& e) {
            // The error text has to start with "secure store ", so callers see which layer failed.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith("secure store "), e.what());
        }
        QVERIFY_THROWS_EXCEPTION(kit::SecureStoreError, testsupport::await(store.read("auth_token")));
        QCOMPARE(events, 0);
    }

    // A sign-out must end the session whatever the keyring says: the deletion is announced, and
    // the keys read as none for the rest of the run.
    void aDeleteWithoutKeyringStillEndsTheKeys() {
        auto& store = SecureStorageService::instance();
        int events = 0;
        connect(&store, &SecureStorageService::changed, this, [&events] { ++events; });
        testsupport::await(store.deleteAll());
        QCOMPARE(events, 1);
        // Unlike the read in the slot above, this read does not throw: after the delete the key is
        // answered as none without reaching the keyring.
        QCOMPARE(testsupport::await(store.read("auth_token")), std::nullopt);
        QCOMPARE(testsupport::await(store.read("refresh_token")), std::nullopt);
    }

    void nothingWrittenInPlainText() {
        // QDir::Hidden takes in dot-files and Subdirectories walks config and data, so a fallback
        // file anywhere under the temporary home is read.
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("secret-value"), qPrintable(f.fileName()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSecureStorageUnreachable)
#include "test_secure_storage_unreachable.moc"
