#include "support/test_env.h"

#include <infrastructure/services/prefs_service.h>
#include <kit/core/storage/preferences.h>

#include <QtTest>

using orvane::PrefsService;

class TestPrefs : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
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
        QCOMPARE(prefs.getString(PrefsService::kLanguageCode), std::nullopt);
        prefs.setString(PrefsService::kLanguageCode, "ps");
        prefs.setString(PrefsService::kGeoHash, "tw0k2");
        prefs.setString(PrefsService::kCity, "کابل");
        testsupport::usePreferencesIn(dir); // the next run opens the same file anew
        prefs.init();
        QCOMPARE(prefs.getString(PrefsService::kLanguageCode), std::optional<QString>("ps"));
        QCOMPARE(prefs.getString(PrefsService::kGeoHash), std::optional<QString>("tw0k2"));
        QCOMPARE(prefs.getString(PrefsService::kCity), std::optional<QString>("کابل"));
    }
};

QTEST_GUILESS_MAIN(TestPrefs)
#include "test_prefs.moc"
