#pragma once

#include "domain/food/discount.h"
#include "domain/food/food.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace orvane {

// What the discount form gives: a percentage of 1 to 100, the deadline and the active flag.
struct DiscountFormResult {
    qint64 amount = 0;
    QDateTime deadline;
    bool isActive = true;
};

// The amount field's check against the discounts there are: none when valid, else its message.
std::optional<QString> discountAmountError(const QString& text, const QList<Discount>& discounts,
                                           const QString& amountHint);
// The last day the deadline picker offers: 1 January, five years after today's year.
QDate lastDeadlineDay(QDate today);
// The deadline as the field shows it: the locale's medium date and its time of day.
QString deadlineText(const QDateTime& deadline);

// Asks for a new discount; nothing when cancelled or dismissed. The amount is checked against the
// menu holder's discounts at the moment of saving.
QCoro::Task<std::optional<DiscountFormResult>>
showDiscountFormDialog(QWidget* context, QString title, QString amountLabel, QString amountHint,
                       QString deadlineLabel, QString switchLabel, QString saveLabel, QString cancelLabel);

// Lets the vendor pick one of foods: a bottom sheet in a window up to 599 wide, a dialog otherwise.
// An empty list shows emptyMessage and gives nothing at once.
QCoro::Task<std::optional<Food>> showFoodSelectorBottomSheet(QWidget* context, QList<Food> foods,
                                                             QString title, QString description,
                                                             QString confirmLabel, QString emptyMessage);

} // namespace orvane
