#pragma once

#include "presentation/components/discount/discount_form.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace orvane {

// Asks for a new discount; nothing when cancelled or dismissed. The amount is checked against the
// menu holder's discounts at the moment of saving.
QCoro::Task<std::optional<DiscountFormResult>>
showDiscountFormDialog(QWidget* context, QString title, QString amountLabel, QString amountHint,
                       QString deadlineLabel, QString switchLabel, QString saveLabel, QString cancelLabel);

} // namespace orvane
