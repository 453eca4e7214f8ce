/*
 * Drives the localization singleton through its start, saved and switched locales. Before each
 * test, init writes en-US, fa-AF and ps-AF text tables into one temporary folder and deletes any
 * saved preferences. It also builds a config that starts in and falls back to fa-AF. Each test
 * then calls init(config) itself, so the singleton is set up afresh. Checks cover the texts shown
 * through kit::tr, the application's layout direction, the localeChanged signal, the saved locale,
 * placeholder filling and the errors thrown.
 */
#include "support/test_env.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/storage/preferences.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// kFa is both the start and the fallback locale in every test's config; kEn and kPs are reached
// only through a switch or a saved value.
const kit::AppLocale kEn{"en", "US"}, kFa{"fa", "AF"}, kPs{"ps", "AF"};

// A failed open is recorded as a test failure but returns only from this helper; the file is
// closed when f goes out of scope.
void writeJson(const QString& path, const QByteArray& json) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(json);
}
} // namespace

class TestLocalization : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    kit::LocalizationConfig config;

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // Only en-US holds only_en, so looking it up under fa-AF shows whether any other table is
        // consulted.
        writeJson(dir.filePath("en-US.json"), R"({"hello":"Hello","two":"{} of {}","only_en":"x"})");
        writeJson(dir.filePath("fa-AF.json"), R"({"hello":"سلام","two":"{} از {}"})");
        writeJson(dir.filePath("ps-AF.json"), R"({"hello":"سلام ورور","two":"{} له {}"})");
        // dir lives as long as the test object, so without this a locale saved by an earlier test
        // would be read by the next init.
        QFile::remove(dir.filePath("preferences.ini"));
        testsupport::usePreferencesIn(dir);
        // Reset because a test may change config, and the next one must start from the same
        // settings.
        config = {};
        config.supportedLocales = {kEn, kFa, kPs};
        config.startLocale = kFa;
        config.fallbackLocale = kFa;
        config.path = dir.path();
    }

    void startsInDariWithoutSavedLocale() {
        kit::Localization::instance().init(config);
        QCOMPARE(kit::Localization::instance().locale(), kFa);
        QCOMPARE(kit::tr("hello"), QStringLiteral("سلام"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    }

    void startsInSavedPashto() {
        kit::Preferences::shared().load();
        // Saved in the form setLocale writes, language and country joined by a hyphen, as en-US is
        // checked below.
        kit::Preferences::shared().setString(kit::Localization::kSavedLocaleKey, "ps-AF");
        testsupport::usePreferencesIn(dir); // a new run reads the file again
        kit::Localization::instance().init(config);
        QCOMPARE(kit::Localization::instance().locale(), kPs);
        QCOMPARE(kit::tr("hello"), QStringLiteral("سلام ورور"));
    }

    void setLocaleSavesAndAnnounces() {
        auto& l10n = kit::Localization::instance();
        l10n.init(config);
        QSignalSpy spy(&l10n, &kit::Localization::localeChanged);
        l10n.setLocale(kEn);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(kit::tr("hello"), QStringLiteral("Hello"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(kit::Preferences::shared().getString("locale"), std::optional<QString>("en-US"));
        // An unsupported locale throws and leaves the current one, kEn, in place.
        QVERIFY_THROWS_EXCEPTION(kit::LocalizationError, l10n.setLocale({"de", "DE"}));
        QCOMPARE(l10n.locale(), kEn);
        // the locale already shown: nothing reloaded, saved or announced
        const quint64 revision = l10n.revision();
        // Overwriting the saved value shows whether the next setLocale saves again.
        kit::Preferences::shared().setString("locale", "elsewhere");
        l10n.setLocale(kEn);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(l10n.revision(), revision);
        QCOMPARE(kit::Preferences::shared().getString("locale"), std::optional<QString>("elsewhere"));
    }

    // Saving the choice fails: texts, direction and the announcement (the theme follows it) still
    // switch together, and the failure is reported.
    void setLocaleFollowsTheTableWhenSavingFails() {
        auto& l10n = kit::Localization::instance();
        l10n.init(config);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        // Reset after init, so the locale is in place but the save inside setLocale throws
        // PreferencesError; the checks below show the switch and the signal happen anyway.
        testsupport::usePreferencesIn(dir); // unloaded again: the save cannot happen
        QSignalSpy spy(&l10n, &kit::Localization::localeChanged);
        QVERIFY_THROWS_EXCEPTION(kit::PreferencesError, l10n.setLocale(kEn));
        QCOMPARE(l10n.locale(), kEn);
        QCOMPARE(kit::tr("hello"), QStringLiteral("Hello"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(spy.count(), 1);
    }

    void missingTextShowsKeyWithoutFallback() {
        config.startLocale = kFa;
        kit::Localization::instance().init(config);
        // fa-AF lacks only_en: the key itself comes back, not the en-US text.
        QCOMPARE(kit::tr("only_en"), QStringLiteral("only_en"));
        QCOMPARE(kit::tr("no.such.key"), QStringLiteral("no.such.key"));
    }

    void fillsArgumentsLeftToRight_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << "{} of {}" << QStringList{"3", "7"} << "3 of 7";
        // Marks without an argument stay as written and surplus arguments are dropped; an inserted
        // argument is not scanned again, so "{}" as the first argument leaves the second mark for
        // "x".
        QTest::newRow("too few args") << "{} of {}" << QStringList{"3"} << "3 of {}";
        QTest::newRow("too many args") << "{}" << QStringList{"a", "b"} << "a";
        QTest::newRow("arg with marks is not rescanned")
            << "{} and {}" << QStringList{"{}", "x"} << "{} and x";
        QTest::newRow("no marks") << "plain" << QStringList{"a"} << "plain";
        QTest::newRow("lone brace") << "{ {}" << QStringList{"a"} << "{ a";
    }
    void fillsArgumentsLeftToRight() {
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(kit::Localization::fill(text, args), expected);
    }

    // Without the start locale's table init throws; the next test's init writes the file again.
    void missingStartTableFails() {
        QFile::remove(dir.filePath("fa-AF.json"));
        QVERIFY_THROWS_EXCEPTION(kit::LocalizationError, kit::Localization::instance().init(config));
    }
};

QTEST_MAIN(TestLocalization)
#include "test_localization.moc"
