#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QLocale>

#include <optional>

class QWidget;

namespace orvane {

// The locale of the app's current language, for the toolkit's date and time texts.
QLocale uiLocale();

// A day from today to January 1 of the year after next, then a time of that day: the day at that
// hour and minute (seconds 0), or nothing when either step was cancelled or dismissed. Both start
// at current (today and now when there is none).
QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, std::optional<QDateTime> current);

} // namespace orvane
