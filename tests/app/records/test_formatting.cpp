/*
 * Checks the app's presentation helpers against fixed inputs: money and distance strings with
 * their translated units, Persian-to-ASCII digit conversion, dates in English, Dari and Pashto,
 * phone masking, width breakpoints, web map addresses and the merging of food visibility lists.
 * Most checks are a `_data` table plus a slot that fetches one row, switches the bundle
 * translations where the locale matters and compares the helper's output. The translation switch
 * is global and outlives a slot, so each slot that formats locale text sets its own locale first
 * instead of relying on the one a previous slot left behind.
 */
#include "support/app_locales.h"

#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/food_visibility.h"
#include "presentation/utils/map_utils.h"
#include "presentation/utils/responsive.h"
#include "presentation/utils/secure_format_phone.h"

#include <QApplication>
#include <QtTest>

using namespace orvane;
using testsupport::kEnUs;
using testsupport::kFaAf;
using testsupport::kPsAf;

namespace {

// True only when the text holds at least one digit in U+06F0..U+06F9 and no ASCII letter or digit;
// non-ASCII letters such as a month name, spaces and punctuation pass, and empty text gives false
// because `any` never turns true.
bool onlyPersianDigits(const QString& text) {
    bool any = false;
    for (QChar c : text) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            return false; // an ASCII digit or a pattern letter left in place
        any = any || (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9);
    }
    return any;
}

} // namespace

class TestFormatting : public QObject {
    Q_OBJECT
private slots:
    // `digits` is the precision handed to the formatter, yet no printed number keeps a fraction:
    // with 2, 12.7 gives "12" but 12.996 gives "13" and 999.999 gives "1,000", so the value is
    // rounded at that precision and the fraction then dropped. With 0, halves round away from zero
    // (2.5 to 3, -2.5 to -3), and a negative that ends at zero, -0.0 included, prints "0" without
    // a sign.
    void money_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("number");
        QTest::newRow("zero") << 0.0 << 2 << "0";
        QTest::newRow("below one") << 0.4 << 2 << "0";
        QTest::newRow("cents cut") << 12.7 << 2 << "12";
        QTest::newRow("cents carry") << 12.996 << 2 << "13";
        QTest::newRow("carry into a group") << 999.999 << 2 << "1,000";
        QTest::newRow("no group") << 999.0 << 2 << "999";
        QTest::newRow("one group") << 1000.0 << 2 << "1,000";
        QTest::newRow("fraction dropped") << 1234.5 << 2 << "1,234";
        QTest::newRow("hundred thousand") << 100000.0 << 2 << "100,000";
        QTest::newRow("millions") << 1234567.0 << 2 << "1,234,567";
        QTest::newRow("large") << 1e15 << 2 << "1,000,000,000,000,000";
        QTest::newRow("negative") << -123.0 << 2 << "-123";
        QTest::newRow("negative grouped") << -1234.0 << 2 << "-1,234";
        QTest::newRow("negative carry") << -999.999 << 2 << "-1,000";
        QTest::newRow("negative below one") << -0.4 << 2 << "0";
        QTest::newRow("negative zero") << -0.0 << 2 << "0";
        QTest::newRow("whole: half up") << 2.5 << 0 << "3";
        QTest::newRow("whole: below half") << 2.4 << 0 << "2";
        QTest::newRow("whole: half") << 12.5 << 0 << "13";
        QTest::newRow("whole: half of one") << 0.5 << 0 << "1";
        QTest::newRow("whole: negative half") << -2.5 << 0 << "-3";
        QTest::newRow("whole: small negative") << -0.4 << 0 << "0";
        QTest::newRow("whole: grouped") << 1234567.4 << 0 << "1,234,567";
    }
    void money() {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, number);
        testsupport::useBundleTranslations(kEnUs);
        // The same row is checked in both locales, so the number part must not depend on the
        // active translations.
        QCOMPARE(Formatting::toAfghaniString(value, digits), number + QStringLiteral(" AFN"));
        // ASCII digits and "," in Dari as well; only the unit is translated.
        testsupport::useBundleTranslations(kFaAf);
        QCOMPARE(Formatting::toAfghaniString(value, digits), number + QStringLiteral(" افغانی"));
    }

    // The integer overload takes no precision and groups by thousands like the double one.
    void moneyFromInteger() {
        testsupport::useBundleTranslations(kEnUs);
        QCOMPARE(Formatting::toAfghaniString(1500), QStringLiteral("1,500 AFN"));
        QCOMPARE(Formatting::toAfghaniString(-1234567), QStringLiteral("-1,234,567 AFN"));
    }

    void distance_data() {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("number");
        // Distances keep at least one decimal, so 3.0 prints "3.0", and otherwise print the
        // shortest text that reads back as the same double: 0.1 and 12.345 print as written.
        // Unlike money, 1500.0 gets no group separator.
        QTest::newRow("whole keeps one decimal") << 3.0 << "3.0";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("shortest round trip") << 0.1 << "0.1";
        QTest::newRow("many decimals") << 12.345 << "12.345";
        QTest::newRow("large whole") << 1500.0 << "1500.0";
    }
    void distance() {
        QFETCH(double, km);
        QFETCH(QString, number);
        testsupport::useBundleTranslations(kEnUs);
        QCOMPARE(Formatting::toKm(km), number + QStringLiteral(" km"));
        // In Pashto the number stays in ASCII digits and only the unit is translated.
        testsupport::useBundleTranslations(kPsAf);
        QCOMPARE(Formatting::toKm(km), number + QStringLiteral(" کیلومتره"));
    }

    void persianDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits then letters") << QStringLiteral("۱۲۳abc") << "123abc";
        QTest::newRow("all ten") << QStringLiteral("۰۱۲۳۴۵۶۷۸۹") << "0123456789";
        QTest::newRow("inside text") << QStringLiteral("کد ۴۲ است") << QStringLiteral("کد 42 است");
        // Only the ten Persian digits are mapped; Arabic-Indic digits and the code points just
        // outside U+06F0..U+06F9 pass through unchanged.
        QTest::newRow("arabic-indic stay") << QStringLiteral("١٢٣") << QStringLiteral("١٢٣");
        QTest::newRow("neighbours of the range stay")
            << QStringLiteral("\u06EF\u06FA") << QStringLiteral("\u06EF\u06FA");
        QTest::newRow("ascii unchanged") << "0701234567"
                                         << "0701234567";
        QTest::newRow("empty") << ""
                               << "";
    }
    void persianDigits() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Formatting::toEnglishNumber(text), expected);
    }

    void datesInEnglish() {
        testsupport::useBundleTranslations(kEnUs);
        // A 14:07 time gives "02:07 PM" with a two-digit day and month, and 00:30 gives "12:30
        // AM", so the short form is day/month with a 12-hour clock.
        const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7));
        QCOMPARE(Formatting::toReadableString2(afternoon), QStringLiteral("5 March 2024"));
        QCOMPARE(Formatting::getMonthName(afternoon), QStringLiteral("March"));
        QCOMPARE(Formatting::toReadableStringWithTime(afternoon), QStringLiteral("05/03 02:07 PM"));
        const QDateTime midnight(QDate(2023, 12, 31), QTime(0, 30));
        QCOMPARE(Formatting::toReadableString2(midnight), QStringLiteral("31 December 2023"));
        QCOMPARE(Formatting::toReadableStringWithTime(midnight), QStringLiteral("31/12 12:30 AM"));
    }

    void datesInDariAndPashto_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("fa-AF") << kFaAf;
        QTest::newRow("ps-AF") << kPsAf;
    }
    // Each locale must print the same date as English but in Persian digits with its own month
    // name.
    void datesInDariAndPashto() {
        QFETCH(kit::AppLocale, locale);
        testsupport::useBundleTranslations(locale);
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        const QString date = Formatting::toReadableString2(when);
        const QString withTime = Formatting::toReadableStringWithTime(when);
        const QString month = Formatting::getMonthName(when);
        QVERIFY2(onlyPersianDigits(date), qPrintable(date));
        QVERIFY2(onlyPersianDigits(withTime), qPrintable(withTime));
        QVERIFY(!month.isEmpty());
        QVERIFY2(date.contains(month), qPrintable(date));
        // The same day, month, year and 12-hour time, in the locale's digits.
        QCOMPARE(Formatting::toEnglishNumber(date).remove(month).simplified(), QStringLiteral("5 2024"));
        // Only the prefix is compared because the AM/PM marker that follows is the locale's own
        // text.
        QVERIFY2(Formatting::toEnglishNumber(withTime).startsWith(QStringLiteral("05/03 02:07 ")),
                 qPrintable(withTime));
    }

    // Fewer than five characters, empty included, give the "phone number" placeholder, and exactly
    // five are shown as they are. Longer numbers keep the first three and last two characters and
    // star each one between, so twelve characters show seven stars.
    void phoneMask_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("masked");
        QTest::newRow("empty") << ""
                               << "phone number";
        QTest::newRow("four characters") << "1234"
                                         << "phone number";
        QTest::newRow("five characters") << "12345"
                                         << "12345";
        QTest::newRow("six characters") << "123456"
                                        << "123*56";
        QTest::newRow("twelve characters") << "+93701234567"
                                           << "+93*******67";
    }
    void phoneMask() {
        QFETCH(QString, phone);
        QFETCH(QString, masked);
        QCOMPARE(secureFormatPhone(phone), masked);
    }

    // The rows fix the breakpoints: mobile below 600, medium from 950, and neither from 600 to
    // 949. Widths above 950 are not tried.
    void responsive_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<bool>("medium");
        QTest::newRow("599") << 599 << true << false;
        QTest::newRow("600") << 600 << false << false;
        QTest::newRow("949") << 949 << false << false;
        QTest::newRow("950") << 950 << false << true;
    }
    void responsive() {
        QFETCH(int, width);
        QFETCH(bool, mobile);
        QFETCH(bool, medium);
        // The window is never shown; only its resized width is read through the inner widget.
        QWidget window;
        auto* inner = new QWidget(&window);
        inner->resize(100, 100); // the window's width counts, not the widget's
        window.resize(width, 700);
        QCOMPARE(Responsive::isMobile(inner), mobile);
        QCOMPARE(Responsive::isMediumScreen(inner), medium);
    }

    void webMapAddress_data() {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("query");
        // Coordinates print in their shortest form, but whole degrees keep ".0" (-33.0, 151.0).
        // The comma between them is percent-encoded as %2C, and a latitude's minus sign stays
        // literal.
        QTest::newRow("kabul") << 34.5 << 69.2 << "api=1&query=34.5%2C69.2";
        QTest::newRow("whole and negative") << -33.0 << 151.0 << "api=1&query=-33.0%2C151.0";
        QTest::newRow("full precision") << 34.528455 << 69.171703 << "api=1&query=34.528455%2C69.171703";
    }
    void webMapAddress() {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, query);
        // The map host comes from this environment variable, so it is set before each call to fix
        // the expected URL's host.
        qputenv("ORVANE_WEB_MAP_HOST", "maps.example.test");
        // Dari must not leak its digits into an address.
        testsupport::useBundleTranslations(kFaAf);
        QCOMPARE(MapUtils::webMapAddress(latitude, longitude).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://maps.example.test/maps/search/?") + query);
    }

    // `known` is the foods seen before, `visible` the ones the user shows, and `current` the
    // present menu. In every row `expectedKnown` is `current` with duplicates dropped. Shown foods
    // still on the menu keep their order, foods new to `known` are appended in menu order, and
    // known foods that were hidden stay hidden. When no shown food is left, or none was shown,
    // every current food is shown.
    void foodVisibility_data() {
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("expectedVisible");
        QTest::addColumn<QStringList>("expectedKnown");
        QTest::newRow("new food shown")
            << QStringList{"A", "B"} << QStringList{"A"} << QStringList{"A", "B", "C"}
            << QStringList{"A", "C"} << QStringList{"A", "B", "C"};
        QTest::newRow("shown food gone: all shown")
            << QStringList{"A", "B"} << QStringList{"A"} << QStringList{"B"} << QStringList{"B"}
            << QStringList{"B"};
        QTest::newRow("nothing shown: all shown")
            << QStringList{"A", "B"} << QStringList{} << QStringList{"A", "B"} << QStringList{"A", "B"}
            << QStringList{"A", "B"};
        QTest::newRow("empty list") << QStringList{"A", "B"} << QStringList{"A"} << QStringList{}
                                    << QStringList{} << QStringList{};
        // Traced: C and A stay shown in that order, D and E are new and follow them, and B stays
        // hidden, giving C, A, D, E.
        QTest::newRow("hidden stays hidden, order kept")
            << QStringList{"A", "B", "C"} << QStringList{"C", "A"} << QStringList{"D", "A", "B", "C", "E"}
            << QStringList{"C", "A", "D", "E"} << QStringList{"D", "A", "B", "C", "E"};
        QTest::newRow("duplicates fold") << QStringList{} << QStringList{} << QStringList{"B", "A", "B"}
                                         << QStringList{"B", "A"} << QStringList{"B", "A"};
    }
    void foodVisibility() {
        QFETCH(QStringList, known);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, current);
        QFETCH(QStringList, expectedVisible);
        QFETCH(QStringList, expectedKnown);
        // One call returns both updated lists, so the two comparisons check the same merge.
        const FoodVisibilityUpdate update = mergeFoodVisibility(known, visible, current);
        QCOMPARE(update.visibleFoods, expectedVisible);
        QCOMPARE(update.knownFoods, expectedKnown);
    }
};

QTEST_MAIN(TestFormatting)
#include "test_formatting.moc"
