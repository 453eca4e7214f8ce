// The language switched from the settings of the bundle's app, to English and then to Pashto: every
// screen visited after each switch shows texts of that language only.
#include "journey.h"
#include "order_rows.h"

#include "support/test_env.h"

#include <QAbstractItemView>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Builds the path from the bundle directory and the tag, so "en-US" reads localization/en-US.json;
// an unopenable file gives an empty object, and unparsable content also ends as an empty object
// through fromJson, so initTestCase's isEmpty check rejects both.
QJsonObject translations(const QString& tag) {
    QFile file(testsupport::bundleDir() + QStringLiteral("/data/assets/assets/localization/") + tag +
               QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Every text of the stand-in's data: the vendor's own names, which no translation touches.
void collectStrings(const QJsonValue& value, QStringList* out) {
    // Single-character strings are skipped because withoutVendorData removes every occurrence of
    // each piece, and a one-letter piece would strip that letter from every shown text.
    if (value.isString()) {
        if (value.toString().size() > 1)
            out->append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& each : value.toArray())
            collectStrings(each, out);
    } else if (value.isObject()) {
        // Iterating a QJsonObject visits only its values, so field names of the fixture are never
        // collected, only the texts they hold.
        for (const QJsonValue& each : value.toObject())
            collectStrings(each, out);
    }
}

// Reads the fixture named by ORVANE_FAKE_FIXTURE; when the variable is unset, the file is
// unreadable or its top level is not an object, the list comes back empty and initTestCase fails
// on it. Duplicates stay, which only repeats a harmless removal.
QStringList vendorData() {
    QFile file(qEnvironmentVariable("ORVANE_FAKE_FIXTURE"));
    QStringList out;
    if (file.open(QIODevice::ReadOnly))
        collectStrings(QJsonDocument::fromJson(file.readAll()).object(), &out);
    // The longest first, so that a name inside a longer one goes with the longer.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return out;
}

// True for code points in the Arabic, Arabic Supplement and both presentation-form blocks, minus
// the two Arabic-Indic digit runs: U+0627 counts, U+0661 does not, so numbers drawn in Eastern
// digits on an English screen are not taken for Dari text.
bool arabicLetter(QChar c) {
    const char16_t u = c.unicode();
    const bool digit = (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
    const bool script = (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) ||
                        (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
    return script && !digit;
}

// Runs of two or more ASCII letters, so single letters such as "x" are ignored; built once and
// reused by every check.
const QRegularExpression& latinWord() {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word;
}

// A translation as a pattern over the whole shown text, its "{}" taking any value.
QRegularExpression patternOf(const QString& text) {
    // For example "{} orders" splits into "" and " orders", each escaped and joined with ".+",
    // then anchored: it matches "5 orders" but neither "orders" nor "5 orders today". A text
    // without "{}" matches only itself whole.
    QStringList pieces = text.split(QStringLiteral("{}"));
    for (QString& piece : pieces)
        piece = QRegularExpression::escape(piece);
    return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".+"))));
}

} // namespace

// Both test slots rely on initTestCase having filled englishWords, dariOnly and data, and on
// QtTest running the slots in declaration order, so pashto switches away from English.
class TestE2eLanguage : public QObject {
    Q_OBJECT
    e2e::Journey journey;
    // Fixture strings, longest first, removed from each shown text before the language checks.
    QStringList data;
    // English words of the texts that no Pashto text uses.
    QSet<QString> englishWords;
    // The Dari texts that differ from their Pashto one and are no Pashto text of their own.
    QList<QRegularExpression> dariOnly;

    // Removes each piece in list order, so a longer name goes before a shorter name contained in
    // it.
    QString withoutVendorData(QString text) const {
        for (const QString& piece : data)
            text.remove(piece);
        return text;
    }
    // Reports a shown text when, with vendor data removed, any Arabic-script letter is left; Latin
    // letters and Eastern digits pass. The original text is returned so the failure message shows
    // it whole.
    QStringList notEnglish() const {
        QStringList found;
        for (const QString& text : journey.shownTexts()) {
            const QString rest = withoutVendorData(text);
            if (std::any_of(rest.cbegin(), rest.cend(), arabicLetter))
                found << text;
        }
        return found;
    }
    // A text is an offender when a Latin word in it, lowercased, is in englishWords, or when the
    // whole text, vendor data included, matches a Dari-only pattern.
    QStringList notPashto() const {
        // The order card's accept and reject labels are English in every language, by design.
        static const QStringList everyLanguage{QStringLiteral("Accept"), QStringLiteral("Cancel")};
        QStringList found;
        for (const QString& text : journey.shownTexts()) {
            if (everyLanguage.contains(text))
                continue;
            const QString rest = withoutVendorData(text);
            bool english = false;
            for (auto it = latinWord().globalMatch(rest); it.hasNext();)
                english = englishWords.contains(it.next().captured().toLower()) || english;
            const bool dari =
                std::any_of(dariOnly.cbegin(), dariOnly.cend(),
                            [&text](const QRegularExpression& re) { return re.match(text).hasMatch(); });
            if (english || dari)
                found << text;
        }
        return found;
    }

    // Every screen of the round, each checked once its content shows.
    void visitEveryScreen(const QString& language, const std::function<QStringList()>& offenders) {
        // A stop opens a section, optionally a tab route inside it, and waits for the named
        // content widget; a null content means the order list, waited for through waitOrders.
        struct Stop {
            const char* name;
            e2e::Journey::Section section;
            const char* tab;
            const char* content;
        };
        const Stop stops[] = {
            {"orders", e2e::Journey::Section::orders, nullptr, nullptr}, // the order list: its rows
            {"menu", e2e::Journey::Section::menu, nullptr, "foodCards"},
            {"carriers", e2e::Journey::Section::carriers, nullptr, "carrierCard"},
            {"restaurant", e2e::Journey::Section::restaurant, nullptr, "vendorName"},
            {"revenue", e2e::Journey::Section::restaurant, "/restaurant/revenue", "revenueHero"},
            {"settings", e2e::Journey::Section::settings, nullptr, "settingsUserName"},
        };
        for (const Stop& stop : stops) {
            QVERIFY2(journey.open(stop.section), stop.name);
            if (stop.tab) {
                QVERIFY2(journey.waitVisible(QStringLiteral("vendorTab")), stop.name);
                QVERIFY2(journey.openTab(QLatin1String(stop.tab)), stop.name);
            }
            QVERIFY2(stop.content ? journey.waitVisible(QLatin1String(stop.content))
                                  : e2e::waitOrders(journey),
                     stop.name);
            // A list drawn by an item view has its content once it lists something.
            if (stop.content)
                QVERIFY2(QTest::qWaitFor(
                             [&] {
                                 // A content widget that is not an item view passes at once; an
                                 // item view must have a model with at least one row within 15 s.
                                 auto* view = qobject_cast<QAbstractItemView*>(
                                     journey.visible(QLatin1String(stop.content)));
                                 return !view || (view->model() && view->model()->rowCount() > 0);
                             },
                             15000),
                         stop.name);
            // Polled for up to 5 s because texts may still change after the content shows; on
            // failure the offenders are listed again in the message.
            QTRY_VERIFY2_WITH_TIMEOUT(offenders().isEmpty(),
                                      qPrintable(QLatin1String(stop.name) + QStringLiteral(": ") +
                                                 offenders().join(QStringLiteral(" | "))),
                                      5000);
            journey.screenshot(QStringLiteral("e2e_language_%1_%2").arg(language, QLatin1String(stop.name)));
        }
    }

    // The app is built anew for the language, at the order list.
    void switchTo(const QString& label, Qt::LayoutDirection direction) {
        // The language is picked by its label in the settings combo; the wait for the layout
        // direction (up to 10 s) shows the switch took effect before the order list is awaited.
        QVERIFY(journey.open(e2e::Journey::Section::settings));
        QVERIFY(journey.waitVisible(QStringLiteral("settingsLanguage")));
        QVERIFY(journey.choose(QStringLiteral("settingsLanguage"), label));
        QTRY_COMPARE_WITH_TIMEOUT(journey.window()->layoutDirection(), direction, 10000);
        QVERIFY(e2e::waitOrders(journey));
    }

private slots:
    // englishWords keeps the Latin words of English texts that no Pashto text uses, so a word
    // present in both is never flagged. dariOnly keeps Dari texts that differ from the Pashto text
    // of the same key, equal no Pashto text at all and are not blank.
    void initTestCase() {
        const QJsonObject en = translations(QStringLiteral("en-US"));
        const QJsonObject fa = translations(QStringLiteral("fa-AF"));
        const QJsonObject ps = translations(QStringLiteral("ps-AF"));
        QVERIFY(!en.isEmpty() && !fa.isEmpty() && !ps.isEmpty());
        QSet<QString> pashtoTexts;
        QSet<QString> pashtoWords;
        for (const QJsonValue& text : ps) {
            pashtoTexts.insert(text.toString());
            for (auto it = latinWord().globalMatch(text.toString()); it.hasNext();)
                pashtoWords.insert(it.next().captured().toLower());
        }
        for (const QJsonValue& text : en)
            for (auto it = latinWord().globalMatch(text.toString()); it.hasNext();)
                englishWords.insert(it.next().captured().toLower());
        englishWords.subtract(pashtoWords);
        for (auto it = fa.begin(); it != fa.end(); ++it) {
            const QString dari = it.value().toString();
            // A key missing from the Pashto file yields an empty string, so its Dari text counts
            // as differing.
            if (dari != ps.value(it.key()).toString() && !pashtoTexts.contains(dari) &&
                !dari.trimmed().isEmpty())
                dariOnly << patternOf(dari);
        }
        QVERIFY(!englishWords.isEmpty());
        QVERIFY(!dariOnly.isEmpty());
        data = vendorData();
        QVERIFY(!data.isEmpty());

        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QVERIFY(e2e::waitOrders(journey));
        // The checks see a language that is not the one asked for: Dari fails both.
        QVERIFY(!notEnglish().isEmpty());
        QVERIFY(!notPashto().isEmpty());
    }

    void english() {
        switchTo(QStringLiteral("English"), Qt::LeftToRight);
        // A failed QVERIFY inside a helper returns only from the helper, so the slot checks for
        // failure itself and stops.
        if (QTest::currentTestFailed())
            return;
        visitEveryScreen(QStringLiteral("en"), [this] { return notEnglish(); });
        if (QTest::currentTestFailed())
            return;
        // The settings screen is the last stop of the round, so its language field is still shown.
        QCOMPARE(e2e::textOf(journey.visible(QStringLiteral("settingsLanguage"))), QStringLiteral("English"));
    }

    void pashto() {
        switchTo(QStringLiteral("پښتو"), Qt::RightToLeft);
        if (QTest::currentTestFailed())
            return;
        visitEveryScreen(QStringLiteral("ps"), [this] { return notPashto(); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(e2e::textOf(journey.visible(QStringLiteral("settingsLanguage"))), QStringLiteral("پښتو"));
    }
};

QTEST_MAIN(TestE2eLanguage)
#include "test_e2e_language.moc"
