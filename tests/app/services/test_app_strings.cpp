/*
 * Checks the app's text layer against a manifest whose path comes from ORVANE_TEXT_MANIFEST and
 * which is parsed here independently. Each bundled translation file must hold every manifest key
 * with non-blank text and the listed count of "{}" marks, with Arabic script in fa-AF and ps-AF,
 * and must hold no key outside the manifest. initTestCase writes synthetic tables in which each
 * key's text is its own tag, so the index members and the argument-taking functions can be shown
 * to read the intended key. Other tests use the bundled files to check the sign-in link parts and
 * language switches.
 */
#include "support/app_locales.h"

#include "presentation/resources/app_string.h"
#include "presentation/resources/app_string_index.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace orvane;
using testsupport::kEnUs;
using testsupport::kFaAf;
using testsupport::kPsAf;

using TextCall = std::function<QString()>;
// Registers the callable with the meta-type system; QTest data columns can only carry registered
// types, so addColumn<TextCall> depends on this line.
Q_DECLARE_METATYPE(TextCall)

namespace {

// One row of the committed manifest, read here on its own so that a fault of the generator shows.
struct ManifestRow {
    // Name of the reader in appStringsIndex(); "-" marks a key with no such member, and those rows
    // are skipped by everyTextMemberReadsItsOwnKey.
    QString member;
    // Key looked up in the translation JSON objects.
    QString key;
    // Expected count of "{}" marks; a third column that is not a number turns into 0 through
    // toInt.
    int marks = 0;
    // Optional fourth column; a non-empty value takes the row out of the no-argument member check.
    QString arguments;
};

// Blank lines and lines starting with '#' are skipped, and each row is split on '|' and trimmed,
// so "a | b | 2 | x" gives member "a", key "b", 2 marks and arguments "x". A row with fewer than
// three columns, or a file that cannot be opened (including an unset variable), stops the whole
// run through qFatal.
QList<ManifestRow> readManifest() {
    QFile file(qEnvironmentVariable("ORVANE_TEXT_MANIFEST"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the text manifest");
    QList<ManifestRow> rows;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'|');
        if (cols.size() < 3)
            qFatal("malformed manifest row");
        rows.append({cols[0].trimmed(), cols[1].trimmed(), cols[2].trimmed().toInt(),
                     cols.size() > 3 ? cols[3].trimmed() : QString()});
    }
    return rows;
}

// A file that cannot be opened, or bytes that are not a JSON object, give an empty object, so
// every manifest key then shows up as missing instead of the test crashing.
QJsonObject readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// True when at least one character belongs to the Arabic script, so a text made only of digits,
// Latin letters or "{}" marks fails.
bool hasArabicScript(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

// The text a key gets in the synthetic tables: its own name, then its marks.
QString tagged(const QString& key, int marks) {
    // tagged("resend_in", 1) gives "<resend_in> {}"; filled with "X", that becomes the
    // "<resend_in> X" expected further down.
    QString text = QStringLiteral("<%1>").arg(key);
    for (int i = 0; i < marks; ++i)
        text += QStringLiteral(" {}");
    return text;
}

} // namespace

class TestAppStrings : public QObject {
    Q_OBJECT
    QList<ManifestRow> manifest;
    // Kept as a member so the synthetic files exist for every test; the folder is removed when the
    // test object is destroyed.
    QTemporaryDir synthetic;

private slots:
    void initTestCase() {
        manifest = readManifest();
        // A floor on the row count stops an empty or cut-short manifest from letting the per-row
        // loops pass with nothing checked.
        QVERIFY(manifest.size() > 400);
        // Tables in which every key answers with its own name, in all three languages.
        QJsonObject tagged_;
        // A key listed twice is inserted twice, and the later row's marks decide its text.
        for (const ManifestRow& row : manifest)
            tagged_.insert(row.key, tagged(row.key, row.marks));
        // All three files get the same table, so whichever language file is loaded gives the same
        // tagged texts.
        for (const char* name : {"en-US.json", "fa-AF.json", "ps-AF.json"}) {
            QFile f(synthetic.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(tagged_).toJson());
        }
    }

    void translationFileMatchesManifest_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("arabicScript");
        QTest::newRow("en-US") << "en-US.json" << false;
        QTest::newRow("fa-AF") << "fa-AF.json" << true;
        QTest::newRow("ps-AF") << "ps-AF.json" << true;
    }
    // Problems are collected rather than failing on the first one, so a single run reports every
    // bad key in the file.
    void translationFileMatchesManifest() {
        QFETCH(QString, file);
        QFETCH(bool, arabicScript);
        const QJsonObject texts = readJson(testsupport::bundleTranslationsDir() + u'/' + file);
        QStringList problems;
        QSet<QString> keys;
        for (const ManifestRow& row : manifest) {
            keys.insert(row.key);
            const QJsonValue value = texts.value(row.key);
            // A value of another JSON type, such as a number or null, counts as missing just like
            // an absent key.
            if (!value.isString()) {
                problems << QStringLiteral("missing: ") + row.key;
                continue;
            }
            const QString text = value.toString();
            if (text.trimmed().isEmpty())
                problems << QStringLiteral("empty: ") + row.key;
            // The count has to match exactly: with 2 marks, "{} of {}" passes while "{}" alone or
            // "{} {} {}" fails.
            if (text.count(QStringLiteral("{}")) != row.marks)
                problems << QStringLiteral("marks: ") + row.key;
            if (arabicScript && !hasArabicScript(text))
                problems << QStringLiteral("not in Arabic script: ") + row.key;
        }
        // Second direction of the check: keys found in the file but not listed in the manifest.
        for (const QString& key : texts.keys()) {
            if (!keys.contains(key))
                problems << QStringLiteral("not in the manifest: ") + key;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The sign-in line's tappable parts act only when they equal the labels of their actions.
    void markedPartsMatchTheirLabels_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en-US") << kEnUs;
        QTest::newRow("fa-AF") << kFaAf;
        QTest::newRow("ps-AF") << kPsAf;
    }
    void markedPartsMatchTheirLabels() {
        QFETCH(kit::AppLocale, locale);
        testsupport::useBundleTranslations(locale);
        // The tappable parts are written as "@{label}", so the message must contain each action's
        // label wrapped that way, letter for letter, in every language.
        const QString message = AppStrings::authMessage();
        QVERIFY2(message.contains(QStringLiteral("@{") + AppStrings::authPrivacy() + u'}'),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("@{") + AppStrings::authTerms() + u'}'),
                 qPrintable(message));
    }

    void everyTextMemberReadsItsOwnKey() {
        testsupport::useTranslationsIn(synthetic.path(), kEnUs);
        // Member name to reader function, built from the generated index.
        QHash<QString, QString (*)()> members;
        for (const AppStringsIndexEntry& entry : appStringsIndex())
            members.insert(QLatin1String(entry.member), entry.read);
        int checked = 0;
        for (const ManifestRow& row : manifest) {
            // Rows that take arguments are checked through operationsFillTheirKeys instead.
            if (row.member == QLatin1String("-") || !row.arguments.isEmpty())
                continue;
            QVERIFY2(members.contains(row.member), qPrintable(row.member));
            QCOMPARE(members.value(row.member)(), tagged(row.key, row.marks));
            ++checked;
        }
        // Equality means each index member was matched by exactly one manifest row; an index
        // member missing from the manifest, or one member listed twice, changes the count.
        QCOMPARE(checked, members.size());
    }

    void operationsFillTheirKeys_data() {
        QTest::addColumn<TextCall>("call");
        QTest::addColumn<QString>("expected");
        // One visible argument so the expected text is the tag with its single "{}" replaced by
        // "X".
        const QString arg = QStringLiteral("X");
        QTest::newRow("callOtpSubtitle")
            << TextCall([=] { return AppStrings::callOtpSubtitle(arg); }) << "<call_otp_subtitle> X";
        QTest::newRow("resendIn") << TextCall([=] { return AppStrings::resendIn(arg); }) << "<resend_in> X";
        QTest::newRow("profileMemberSince")
            << TextCall([=] { return AppStrings::profileMemberSince(arg); }) << "<profile.member_since> X";
        QTest::newRow("carriersDeleteMessage")
            << TextCall([=] { return AppStrings::carriersDeleteMessage(arg); })
            << "<carriers.delete_message> X";
        QTest::newRow("carrierOtpCallMessage")
            << TextCall([=] { return AppStrings::carrierOtpCallMessage(arg); })
            << "<carriers.otp_call_message> X";
        QTest::newRow("orderTitle") << TextCall([=] { return AppStrings::orderTitle(arg); })
                                    << "<order.title> X";
        QTest::newRow("orderOrderedOn")
            << TextCall([=] { return AppStrings::orderOrderedOn(arg); }) << "<order.ordered_on> X";
        QTest::newRow("orderQuantity")
            << TextCall([=] { return AppStrings::orderQuantity(arg); }) << "<order.quantity> X";
        QTest::newRow("orderSubtotal")
            << TextCall([=] { return AppStrings::orderSubtotal(arg); }) << "<order.subtotal> X";
        QTest::newRow("payoutLinked")
            << TextCall([=] { return AppStrings::payoutLinked(arg); }) << "<payout.linked> X";
        QTest::newRow("payoutConfirmConnectSubtitle")
            << TextCall([=] { return AppStrings::payoutConfirmConnectSubtitle(arg); })
            << "<payout.confirm_connect_subtitle> X";
        QTest::newRow("payoutAskConfirmConnectSubtitle")
            << TextCall([=] { return AppStrings::payoutAskConfirmConnectSubtitle(arg); })
            << "<payout.ask.confirm_connect_subtitle> X";
        // Two marks filled in order: the first number takes the first "{}" and the second number
        // the second.
        QTest::newRow("restaurantRevenueLegendSelectedSummary")
            << TextCall([] { return AppStrings::restaurantRevenueLegendSelectedSummary(3, 7); })
            << "<restaurant_revenue.legend_selected_summary> 3 7";
        // 1500 comes out with a grouping separator in en-US, and the currency word is read through
        // its own key, so its tag appears in the result as well.
        QTest::newRow("lotteryFoodHelperText")
            << TextCall([] { return AppStrings::lotteryFoodHelperText(1500); })
            << "<lottery.food_helper> 1,500 <currency.afghani>";
    }
    void operationsFillTheirKeys() {
        QFETCH(TextCall, call);
        QFETCH(QString, expected);
        // Reloaded for every row because other tests switch to the bundled translations.
        testsupport::useTranslationsIn(synthetic.path(), kEnUs);
        QCOMPARE(call(), expected);
    }

    // A change of language reaches texts read before it, so a rebuilt screen speaks one language.
    void changeOfLanguageRetranslatesReadTexts() {
        // Texts are read before and after each setLocale on the shared Localization instance, so a
        // reader that cached the first language would fail the later comparisons.
        testsupport::useBundleTranslations(kEnUs);
        QCOMPARE(AppStrings::cancel(), QStringLiteral("Cancel"));
        QCOMPARE(AppStrings::ordersTitle(), QStringLiteral("Orders"));
        kit::Localization::instance().setLocale(kFaAf);
        QCOMPARE(AppStrings::cancel(), QStringLiteral("لغو"));
        QCOMPARE(AppStrings::ordersTitle(), QStringLiteral("سفارش‌ها"));
        // A second read in the same language must give the same text as the first.
        QCOMPARE(AppStrings::cancel(), QStringLiteral("لغو"));
        kit::Localization::instance().setLocale(kPsAf);
        QCOMPARE(AppStrings::cancel(), QStringLiteral("لغوه"));
        // The Pashto sentence also has to keep the grouped number "2,000" inside it.
        QCOMPARE(AppStrings::lotteryFoodHelperText(2000),
                 QStringLiteral("یوازې هغه خواړه غوره کېدای شي چې بیه یې تر 2,000 افغانۍ پورې وي"));
    }
};

// Builds a QApplication before the tests run, unlike the GUI-less mains of the other test files.
QTEST_MAIN(TestAppStrings)
#include "test_app_strings.moc"
