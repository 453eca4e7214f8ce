/*
 * Checks the preferences singleton against a file in a temporary folder. Reads and writes before
 * init() must throw PreferencesError, and values written in one run must read back after the file
 * is opened again. A write that fails while the folder is unreachable must not stop the next write
 * once the folder is back. Each test first calls usePreferencesIn(dir) so that
 * PrefsService::instance() works on that folder.
 */
#include "support/test_env.h"

#include <infrastructure/services/prefs_service.h>
#include <kit/core/storage/preferences.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

using orvane::PrefsService;

class TestPrefs : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // No init() call comes first here, so both the read and the write must throw rather than fall
    // back to a default.
    void useBeforeInitFails() {
        testsupport::usePreferencesIn(dir);
        QVERIFY_THROWS_EXCEPTION(kit::PreferencesError, PrefsService::instance().getString("language_code"));
        QVERIFY_THROWS_EXCEPTION(kit::PreferencesError,
                                 PrefsService::instance().setString("language_code", "fa"));
    }

    void roundTripAcrossRuns() {
        testsupport::usePreferencesIn(dir);
        auto& prefs = PrefsService::instance();
        prefs.init();
        // The file is fresh, so an unset key reads as nullopt and not as an empty string.
        QCOMPARE(prefs.getString(PrefsService::kLanguageCode), std::nullopt);
        prefs.setString(PrefsService::kLanguageCode, "ps");
        prefs.setString(PrefsService::kGeoHash, "tw0k2");
        // The non-Latin value checks that text outside ASCII survives the write and the re-read
        // unchanged.
        prefs.setString(PrefsService::kCity, "کابل");
        testsupport::usePreferencesIn(dir); // the next run opens the same file anew
        // init() runs again, as a new run would, before any value is read back from the reopened
        // file.
        prefs.init();
        QCOMPARE(prefs.getString(PrefsService::kLanguageCode), std::optional<QString>("ps"));
        QCOMPARE(prefs.getString(PrefsService::kGeoHash), std::optional<QString>("tw0k2"));
        QCOMPARE(prefs.getString(PrefsService::kCity), std::optional<QString>("کابل"));
    }

    // The file's folder goes out of reach (a plain file in its place) and comes back: writes fail
    // meanwhile, and the first write after it came back reports success and lands.
    void aWriteAfterTheFileIsBackSucceeds() {
        testsupport::usePreferencesIn(dir);
        auto& prefs = PrefsService::instance();
        prefs.init();
        prefs.setString(PrefsService::kLanguageCode, "fa");
        const QString file = kit::Preferences::shared().fileName();
        const QString folder = QFileInfo(file).absolutePath();
        const QString aside = folder + ".aside";
        // The folder is renamed away and a plain file takes its path, so nothing can be written
        // inside it until both steps are undone.
        QVERIFY(QDir().rename(folder, aside));
        {
            // The inner scope closes the blocker file before the failing writes are tried.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY_THROWS_EXCEPTION(kit::PreferencesError, prefs.setString(PrefsService::kCity, "a"));
        // A second failed write checks that one failure does not change how the next attempt
        // behaves.
        QVERIFY_THROWS_EXCEPTION(kit::PreferencesError, prefs.setString(PrefsService::kCity, "b"));
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(aside, folder));
        prefs.setString(PrefsService::kCity, "کابل");
        // The INI file is read directly with QSettings, so the value is checked on disk and not
        // only through the service.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(PrefsService::kCity).toString(),
                 QString("کابل"));
        QCOMPARE(prefs.getString(PrefsService::kLanguageCode), std::optional<QString>("fa"));
    }
};

QTEST_GUILESS_MAIN(TestPrefs)
#include "test_prefs.moc"
