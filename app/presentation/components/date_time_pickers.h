#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

class QWidget;

namespace orvane {

// The locale of the app's current language, for the toolkit's date and time texts.
QLocale uiLocale();

// The object names of a screen's pickers, by which its tests and journeys find them.
struct PickerNames {
    QString calendar = QStringLiteral("datePickerCalendar");
    QString clock = QStringLiteral("timePickerEdit");
    QString cancel = QStringLiteral("pickerCancel");
    QString confirm = QStringLiteral("pickerOk");
};

// A modal calendar limited to [first, last] under title (no heading when empty); the picked day,
// or nothing when cancelled.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QString title, QDate initial, QDate first,
                                                 QDate last, PickerNames names = {});
// A modal hour-and-minute picker under title (no heading when empty); the picked time (seconds 0),
// or nothing when cancelled.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget* context, QString title, QTime initial,
                                                 PickerNames names = {});

// A day in [first, last], then a time of that day.
struct DateTimePick {
    QString dateTitle;
    QString timeTitle;
    QDate first;
    QDate last;
    PickerNames names;
};
// The two pickers one after the other, both starting at current (today and now when there is
// none): the day at that hour and minute, or nothing when either was cancelled or context went.
QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, std::optional<QDateTime> current,
                                                   DateTimePick pick);

} // namespace orvane
