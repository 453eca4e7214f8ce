#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

class QWidget;

namespace orvane {

// A modal calendar limited to [first, last]; the picked day, or nothing when cancelled.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QString title, QDate initial, QDate first,
                                                 QDate last);
// A modal hour-and-minute picker; the picked time (seconds 0), or nothing when cancelled.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget* context, QTime initial);

} // namespace orvane
