#pragma once

#include <kit/core/l10n/localization.h>

#include <QDateTime>
#include <QString>

// Display texts for amounts, distances and dates, and Persian digits back to ASCII.
namespace orvane::Formatting {

// Whole Afghani: the value rounded to decimalDigits (halves away from zero), cut to its integer
// part, grouped by "," and followed by the currency's name. ASCII digits in every language.
QString toAfghaniString(double value, int decimalDigits = 2);
QString toAfghaniString(int value);

// Shortest round-trip decimal (a whole number keeps ".0") and the unit.
QString toKm(double kilometres);

// The shortest text that reads back as the same value, with ".0" after a whole number; ASCII
// digits, never the locale's (for machines as much as for display).
QString shortestDecimal(double value);

// Replaces the Persian digits U+06F0..U+06F9 by ASCII digits; nothing else changes.
QString toEnglishNumber(const QString& text);

// Dates by the locale's own month names, digits and day-period markers; the current locale of the
// localization layer unless one is given.
QString toReadableString2(const QDateTime& dateTime); // "d MMMM y"
QString toReadableString2(const QDateTime& dateTime, const kit::AppLocale& locale);
QString getMonthName(const QDateTime& dateTime); // "MMMM"
QString getMonthName(const QDateTime& dateTime, const kit::AppLocale& locale);
QString toReadableStringWithTime(const QDateTime& dateTime); // "dd/MM hh:mm a"
QString toReadableStringWithTime(const QDateTime& dateTime, const kit::AppLocale& locale);

} // namespace orvane::Formatting
