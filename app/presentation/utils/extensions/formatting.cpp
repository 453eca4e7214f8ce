/*
 * Turns amounts, distances and dates into display text. An amount is rounded to decimalDigits
 * places, cut to its integer part, grouped by thousands and followed by the afghani word. A
 * distance is the shortest decimal text before its unit. Dates go through a QLocale built from the
 * locale's tag; the overloads without a locale take the localization layer's current one.
 */
#include "presentation/utils/extensions/formatting.h"

#include "domain/json_read.h"
#include "presentation/resources/app_string.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace orvane::Formatting {

namespace {

// "-1234567" -> "-1,234,567"; the sign stays in front and a zero never carries one.
QString groupThousands(const QString& integerPart) {
    const bool negative = integerPart.startsWith(QLatin1Char('-'));
    const QString digits = negative ? integerPart.mid(1) : integerPart;
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        grouped += digits[i];
        // following counts the digits after position i, so a comma goes wherever a multiple of
        // three remain: for "1234567", 6 follow the '1' and 3 follow the '4', giving "1,234,567".
        const qsizetype following = digits.size() - i - 1;
        if (following > 0 && following % 3 == 0)
            grouped += QLatin1Char(',');
    }
    // Rounding can leave "-0" (as -0.4 does), so a run of only zeros drops the sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    return negative && !zero ? QLatin1Char('-') + grouped : grouped;
}

QString formatDate(const QDateTime& dateTime, const kit::AppLocale& locale, const QString& pattern) {
    QString name = locale.tag();
    // QLocale names take an underscore, so a tag such as "en-US" becomes "en_US".
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLocale(name).toString(dateTime, pattern);
}

} // namespace

QString toAfghaniString(double value, int decimalDigits) {
    // QString::number writes the C locale's digits and rounds halves away from zero.
    const QString fixed = QString::number(value, 'f', std::max(decimalDigits, 0));
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    // The fraction is rounded first, then dropped: with decimalDigits 1, 1.96 becomes "2.0" and
    // shows as "2", while 1.94 becomes "1.9" and shows as "1".
    const QString integerPart = point < 0 ? fixed : fixed.left(point);
    return groupThousands(integerPart) + QLatin1Char(' ') + AppStrings::currencyAfghani();
}

QString toAfghaniString(int value) {
    return toAfghaniString(double(value));
}

QString shortestDecimal(double value) {
    return jsonread::realText(value);
}

QString toKm(double kilometres) {
    return shortestDecimal(kilometres) + QLatin1Char(' ') + AppStrings::distanceKm();
}

QString toEnglishNumber(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // Only U+06F0 to U+06F9 change, each to the ASCII digit at the same offset, so U+06F5
        // becomes '5'; every other character, Arabic-Indic digits included, stays.
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
    }
    return out;
}

// Qt's pattern letters: a lone "y" is literal ("yyyy"), the day period is "AP", and "hh" runs
// 1 to 12 when a day period is present.
QString toReadableString2(const QDateTime& dateTime, const kit::AppLocale& locale) {
    return formatDate(dateTime, locale, QStringLiteral("d MMMM yyyy"));
}

QString getMonthName(const QDateTime& dateTime, const kit::AppLocale& locale) {
    return formatDate(dateTime, locale, QStringLiteral("MMMM"));
}

QString toReadableStringWithTime(const QDateTime& dateTime, const kit::AppLocale& locale) {
    return formatDate(dateTime, locale, QStringLiteral("dd/MM hh:mm AP"));
}

QString toReadableString2(const QDateTime& dateTime) {
    return toReadableString2(dateTime, kit::Localization::instance().locale());
}

QString getMonthName(const QDateTime& dateTime) {
    return getMonthName(dateTime, kit::Localization::instance().locale());
}

QString toReadableStringWithTime(const QDateTime& dateTime) {
    return toReadableStringWithTime(dateTime, kit::Localization::instance().locale());
}

} // namespace orvane::Formatting
